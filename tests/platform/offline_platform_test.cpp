// The offline platform writes what it is given to a WAV file: one format
// whatever the stream's, the time between slots as silence, each slot done
// at once on the simulated clock; a wait for a key that cannot come ends.
#include "platform/offline/offline_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/program_exit.h"
#include "tests/support/temp_folder.h"

namespace zb {
namespace {

std::vector<int16_t> DataOf(const std::string& bytes) {
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
  return samples;
}

TEST(OfflinePlatform, SlotsAreConvertedAndPausesBecomeSilence) {
  test::TempFolder folder;
  const std::string path = folder.File("out.wav");
  OfflinePlatform platform(22050);
  ASSERT_TRUE(platform.waveFile().StartFile(path));
  AudioDevice& audio = platform.audio();
  ASSERT_EQ(audio.OpenStream({11025, 8, 1}), AudioOpenResult::Ok);
  const std::vector<uint8_t> loud(1103, 255);  // 100 ms of 8-bit samples
  audio.QueueSlot(loud.data(), loud.size(), 7);
  Event done;
  ASSERT_TRUE(platform.PollEvent(done));
  EXPECT_EQ(done.type, EventType::WaveDone);
  EXPECT_EQ(done.param2, 7u);
  EXPECT_EQ(platform.clock().Milliseconds(), 100u);  // played out at once
  platform.clock().Sleep(200);                        // a pause
  audio.CloseStream();
  ASSERT_EQ(audio.OpenStream({22050, 16, 2}), AudioOpenResult::Ok);
  const std::vector<uint8_t> stereo = {0x00, 0x10, 0x00, 0x30, 0x00, 0x10, 0x00, 0x30};
  audio.QueueSlot(stereo.data(), stereo.size(), 8);
  ASSERT_TRUE(platform.waveFile().Finish());

  const std::string bytes = test::ReadFileText(path);
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  const std::vector<int16_t> samples = DataOf(bytes);
  // 100 ms of sound, 200 ms of silence, then the stereo frames averaged.
  ASSERT_GE(samples.size(), 2205u + 4410u);
  EXPECT_EQ(samples[10], 127 * 256);
  EXPECT_EQ(samples[2205 + 100], 0);
  EXPECT_EQ(samples[2205 + 4410 - 1], 0);
  EXPECT_EQ(samples[2205 + 4410], 0x2000);
  EXPECT_LE(samples.size(), 2205u + 4410u + 4u);
}

TEST(OfflinePlatform, AnUnwritableFileAndAnEndlessWaitAreRefused) {
  OfflinePlatform platform(22050);
  EXPECT_FALSE(platform.waveFile().StartFile("/nonexistent/folder/out.wav"));
  EXPECT_THROW(
      {
        for (;;) platform.WaitEvent();
      },
      ProgramExit);
}

}  // namespace
}  // namespace zb
