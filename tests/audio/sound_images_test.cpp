// The sound helpers over WaveOut: the image header, named sounds, the busy
// test that a waiting key turns into a stop, and the first-sound wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "audio/wave_format.h"
#include "speech/sound_images/sound_images.h"
#include "tests/audio/wave_out_fixture.h"

namespace zb {
namespace {

using test::BuildWave;
using test::Ramp;
using test::WaveDoneEvent;
using test::SpecOf;
using test::WaveLayout;

class SoundImagesTest : public test::WaveOutTest {
 protected:
  // Makes a playable 8-bit mono image at 11025 Hz: the 44-byte header, then a ramp. Giving each
  // sound its own first value lets a test tell the recorded pieces apart.
  std::vector<uint8_t> Image(size_t dataLength, uint8_t first) {
    std::vector<uint8_t> image(44 + dataLength);
    MakeWaveHeader(image.data(), static_cast<uint32_t>(dataLength), 11025, 8, 1);
    const auto data = Ramp(dataLength, first);
    std::copy(data.begin(), data.end(), image.begin() + 44);
    return image;
  }

  SoundImages sounds{platform, console.events(), waveOut, console.screen().out(), console.screen().in()};
};

// The front end's side of engine mode, as the sound helpers reach it.
struct RecordingEngineSlot : EngineSlot {
  bool EngineSpeaking() override { return speaking; }
  void StopEngine() override { ++stops; }
  bool speaking = false;
  int stops = 0;
};

TEST_F(SoundImagesTest, KeyWaitingStopsEverythingAndStaysQueued) {
  RecordingEngineSlot engine;
  sounds.SetEngineSlot(&engine);
  device().HoldSlots(true);
  const auto image = Image(300, 1);
  waveOut.PlayWaveImage(image.data(), image.size());
  EXPECT_TRUE(sounds.SpeechBusy());

  platform.InjectText("a");
  EXPECT_FALSE(sounds.SpeechBusy());
  EXPECT_EQ(device().resets(), 1);
  EXPECT_FALSE(waveOut.deviceOpen());
  EXPECT_TRUE(sounds.stopRequested());
  EXPECT_EQ(engine.stops, 1);
  // The wake-up message is in the platform's queue, ahead of anything else.
  Event posted;
  ASSERT_TRUE(platform.PollEvent(posted));
  EXPECT_EQ(posted.type, EventType::Message);
  EXPECT_EQ(posted.message, kStopSpeechMessage);
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 1u) << "the key is read normally afterwards";
}

TEST_F(SoundImagesTest, EngineSpeechCountsAsBusy) {
  RecordingEngineSlot engine;
  engine.speaking = true;
  sounds.SetEngineSlot(&engine);
  EXPECT_TRUE(sounds.SpeechBusy());
  engine.speaking = false;
  EXPECT_FALSE(sounds.SpeechBusy());
}

// The built-in voice waits through the sink: each round must block for the
// next message (here the slot's return), not test SpeechBusy in a spin.
TEST_F(SoundImagesTest, VoiceWaitsSleepUntilTheNextMessage) {
  device().HoldSlots(true);
  const auto image = Image(300, 1);
  waveOut.PlayWaveImage(image.data(), image.size());
  // Scripted before the loop starts, so the return is delivered by the first wait and not by the
  // SpeechBusy test ahead of it.
  platform.ScriptEvent(WaveDoneEvent(device().pieces().back().slot));

  SoundSink& sink = sounds;
  int rounds = 0;
  // The limit of 100 rounds turns a wait that does not deliver the return into a failed count
  // instead of an endless loop.
  while (sink.SpeechBusy() && rounds < 100) {
    sink.WaitMessage();
    ++rounds;
  }
  EXPECT_EQ(rounds, 1) << "one wait took the slot's return";
  EXPECT_EQ(platform.ScriptStepsLeft(), 0u);
  EXPECT_EQ(waveOut.queued(), 0);
}

TEST_F(SoundImagesTest, NamedSoundsComeFromTheirFolders) {
  sounds.SetSoundFolders(folder.path().string() + "\\letras\\",  // "\" from the configuration
                         folder.str());
  // Each file starts with its own value, so the first byte of a played piece names its source. The
  // value 30 belongs to a decoy: asking for sino must not pick up _sino.wav.
  folder.Write("letras/_DEL.wav", BuildWave(SpecOf(Ramp(300, 10))));
  folder.Write("sino.wav", BuildWave(SpecOf(Ramp(300, 20))));
  folder.Write("_sino.wav", BuildWave(SpecOf(Ramp(300, 30))));

  sounds.PlaySoundName("_DEL");
  sounds.PlaySoundName("sino");
  sounds.PlaySoundName("_nada");  // missing: skipped without a message
  sounds.PlaySoundName("");
  // Two pieces for four calls: the missing name and the empty one add nothing.
  ASSERT_EQ(device().pieces().size(), 2u);
  EXPECT_EQ(device().pieces()[0].bytes[0], 10);
  EXPECT_EQ(device().pieces()[1].bytes[0], 20);
}

// A recording that cannot be played is named once on standard error, however
// often it is asked for; a missing one is not (a set may leave sounds out).
TEST_F(SoundImagesTest, UnusableRecordingsAreNamedOnce) {
  // The explicit length of 20 is needed because the literal contains zero bytes and would
  // otherwise end at the first. It leaves a RIFF/WAVE start followed by a chunk that is not a
  // format chunk.
  folder.Write("ruido.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 20));
  // Opening a named pipe for reading normally blocks until a writer appears, so the player has to
  // recognise it by its file type or this test would hang.
  ASSERT_EQ(mkfifo(folder.File("fila.wav").c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  // The second round asks for the same three files again; the counts below must still be one.
  for (int round = 0; round < 2; ++round) {
    for (const char* name : {"ruido.wav", "fila.wav", "nada.wav"}) sounds.PlayRecording(folder.File(name));
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  // Counts how often the text occurs, resuming one character after each match.
  auto count = [&errors](std::string_view line) {
    size_t n = 0;
    for (size_t at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("ruido.wav: damaged recording"), 1u) << errors;
  EXPECT_EQ(count("fila.wav: skipped, not a regular file"), 1u) << errors;
  EXPECT_EQ(count("nada.wav"), 0u) << errors;
  EXPECT_TRUE(device().pieces().empty());
}

TEST_F(SoundImagesTest, FirstSoundWaitsForSilenceLaterOnesQueueBehind) {
  device().HoldSlots(true);
  const auto before = Image(300, 1);
  waveOut.PlayWaveImage(before.data(), before.size());
  // The first sound of a test goes out in slot 1. Its return is scripted, so it arrives only when
  // PlayWaveAndWait pumps messages while waiting for silence.
  platform.ScriptEvent(WaveDoneEvent(1));

  // Lets the next sound's slot come back without a script step, while slot 1 still depends on the
  // scripted event.
  device().HoldSlots(false);
  const auto first = Image(300, 2);
  sounds.PlayWaveAndWait(first.data(), first.size());
  EXPECT_FALSE(sounds.speechPending());
  EXPECT_EQ(platform.ScriptStepsLeft(), 0u);
  EXPECT_EQ(device().opens(), 2) << "the running sound ended and the device closed first";
  EXPECT_EQ(waveOut.queued(), 0) << "PlayWaveAndWait returns at the end of its sound";

  // Later sounds queue behind a running one in the same device opening.
  device().HoldSlots(true);
  const auto next = Image(300, 3);
  waveOut.PlayWaveImage(next.data(), next.size());
  const uintptr_t slot = device().pieces().back().slot;
  int32_t queuedAtSecond = 0;
  // Samples the queue at the moment the second sound reaches the device. A count of 2 proves that
  // the earlier sound was still queued and had not been waited for.
  device().SetOnQueued([&](size_t) { queuedAtSecond = waveOut.queued(); });
  platform.ScriptEvent(WaveDoneEvent(slot));
  // Slots go round from 1 to 4, so this is the slot after the running one: 3 gives 4, and 4 gives
  // 1.
  platform.ScriptEvent(WaveDoneEvent(slot % 4 + 1));
  const auto after = Image(300, 4);
  sounds.PlayWaveAndWait(after.data(), after.size());
  EXPECT_EQ(queuedAtSecond, 2);
  EXPECT_EQ(device().opens(), 3) << "one opening for both";
  EXPECT_EQ(platform.ScriptStepsLeft(), 0u);
  EXPECT_EQ(device().pieces().size(), 4u);
}

TEST_F(SoundImagesTest, ReturnOfAnUnknownSlotShowsTheErrorAndWaitsForEnter) {
  platform.ScriptKey(vk::Return);
  platform.PostEvent(WaveDoneEvent(9));
  console.events().PumpMessages();
  EXPECT_EQ(platform.ScriptStepsLeft(), 0u);
  std::string row;
  for (int32_t column = 1; column <= 35; ++column)
    row += static_cast<char>(console.screen().ScreenCharAt(1, column));
  EXPECT_EQ(row, "Specified device handle is invalid.");
}

}  // namespace
}  // namespace zb
