// The WAV header written for each format, and reading it back.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "audio/riff.h"
#include "audio/wave_format.h"

namespace zb {
namespace {

TEST(MakeWaveHeader, WritesTheCanonicalPcmHeader) {
  // The 0xEE filler exposes any write past the header: byte 44, the first sample, has to keep it.
  std::vector<uint8_t> image(44 + 100, 0xEE);
  MakeWaveHeader(image.data(), 100, 11025, 8, 1);
  // The RIFF size counts what follows its own field: 44 + 100 - 8 = 136. The bytes 0x11, 0x2B are
  // 0x2B11 = 11025, low byte first; they stand twice because at one byte per sample the byte rate
  // equals the sample rate.
  const std::vector<uint8_t> expected = {
      'R', 'I', 'F', 'F', 136, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
      1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 100, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 44), expected);
  EXPECT_EQ(image[44], 0xEE) << "the samples are not touched";
}

struct FormatCase {
  uint32_t rate;
  uint16_t bits, channels;
  uint16_t blockAlign;
  uint32_t byteRate;
};

TEST(MakeWaveHeader, BlockAlignAndByteRateFollowTheFormat) {
  // Block align is channels * bits / 8, and the byte rate is that times the rate: two channels of
  // 16 bits give 4, and 22050 * 4 = 88200.
  const FormatCase cases[] = {
      {11025, 8, 1, 1, 11025},   // the built-in voice
      {16000, 16, 1, 2, 32000},  // MBROLA voices, the helper voice
      {22050, 16, 2, 4, 88200},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " channels");
    std::vector<uint8_t> image(44 + 8, 0);
    MakeWaveHeader(image.data(), 8, c.rate, c.bits, c.channels);
    EXPECT_EQ(ReadLe16(image.data() + 32), c.blockAlign);
    EXPECT_EQ(ReadLe32(image.data() + 28), c.byteRate);
    WaveImageView view;
    ASSERT_TRUE(ParseWaveImage(image.data(), image.size(), view));
    EXPECT_EQ(view.format, (WaveFormatRecord{c.channels, c.rate, c.bits}));
    EXPECT_EQ(view.dataLength, 8u);
    const std::string_view file(reinterpret_cast<const char*>(image.data()), image.size());
    EXPECT_EQ(WaveSamples(file).size(), 8u);
  }
}

TEST(LittleEndian, WritesWhatItReads) {
  uint8_t bytes[4];
  WriteLe32(bytes, 0x12345678u);
  EXPECT_EQ(bytes[0], 0x78);
  EXPECT_EQ(ReadLe32(bytes), 0x12345678u);
  WriteLe16(bytes, 0xBEEF);
  EXPECT_EQ(bytes[1], 0xBE);
  EXPECT_EQ(ReadLe16(bytes), 0xBEEF);
}

TEST(WaveSamples, SkipsPaddedChunksAndCutsToTheFile) {
  using namespace std::literals;
  // The RIFF size is 0, so the walk cannot rely on it. LIST declares 3 bytes and a pad byte
  // follows them; data declares 255 where only 4 remain. The sv suffix keeps the embedded zero
  // bytes.
  const std::string_view file =
      "RIFF\0\0\0\0WAVEFMT \2\0\0\0ab" "LIST\3\0\0\0xyz\0" "data\xFF\0\0\0" "samp"sv;
  EXPECT_EQ(WaveSamples(file), "samp");
  EXPECT_TRUE(WaveSamples("RIFF").empty());
  EXPECT_TRUE(WaveSamples("RIFF\0\0\0\0WAVEdata\4\0\0\0abcd"sv).empty())
      << "no format chunk first";
}

}  // namespace
}  // namespace zb
