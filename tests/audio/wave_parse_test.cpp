// The WAV readers: the in-memory image parser and the stream reader with its
// piece sizes. Both must stop at the end of their input whatever sizes claim.
#include <gtest/gtest.h>

#include "audio/byte_source.h"
#include "audio/wave_file_reader.h"
#include "audio/wave_format.h"
#include "tests/audio/wave_builder.h"

namespace zb {
namespace {

using test::BuildWave;
using test::Chunk;
using test::Ramp;
using test::WaveLayout;

// NextPieceSize takes the bytes still left and returns the size of the next piece. The boundary
// lies at 65790: a full 65534 leaves exactly 256, which is enough. At 65789 it would leave 255, so
// the first piece shrinks to 65278 and 511 remain.
TEST(PieceSize, SplitsSoNoLastPieceIsShort) {
  struct Case {
    uint64_t total;
    std::vector<size_t> pieces;
  };
  const Case cases[] = {
      {0, {}},
      {100, {100}},
      {65534, {65534}},
      {65535, {65278, 257}},
      {65600, {65278, 322}},
      {65789, {65278, 511}},
      {65790, {65534, 256}},
      {131069, {65534, 65278, 257}},
  };
  for (const Case& c : cases) {
    std::vector<size_t> pieces;
    // Passes the shrinking remainder back in, as a reader would. A total of 0 never enters the
    // loop and gives no pieces.
    for (uint64_t left = c.total; left > 0;) {
      const size_t n = NextPieceSize(left);
      pieces.push_back(n);
      left -= n;
    }
    EXPECT_EQ(pieces, c.pieces) << c.total;
  }
}

// What one complete read produced. When the headers are refused, the other fields keep their
// defaults.
struct ReaderResult {
  bool headersOk = false;
  WaveFormatRecord format;
  std::vector<size_t> pieces;
  std::vector<uint8_t> samples;
};

// Runs a reader over bytes in memory, headers first and then piece by piece. A small stagingSize
// shows that skipping chunks does not depend on a large buffer.
ReaderResult ReadAll(const std::vector<uint8_t>& bytes, size_t stagingSize = kPieceCapacity) {
  MemoryByteSource source(bytes.data(), bytes.size());
  std::vector<uint8_t> staging(stagingSize);
  WaveFileReader reader(source, staging.data(), staging.size());
  ReaderResult result;
  result.headersOk = reader.ReadHeaders();
  if (!result.headersOk) return result;
  result.format = reader.format();
  while (reader.remaining() > 0) {
    const size_t got = reader.ReadPiece();
    // remaining() may still be positive when the input ends before the size that the data chunk
    // claims; an empty read ends the loop then.
    if (got == 0) break;
    result.pieces.push_back(got);
    // Copied at once, because the next piece is read into the same staging buffer.
    result.samples.insert(result.samples.end(), staging.begin(), staging.begin() + got);
  }
  return result;
}

TEST(WaveFileReader, ReadsFormatAndSamplesSkippingOtherChunks) {
  WaveLayout layout;
  layout.channels = 2;
  layout.sampleRate = 22050;
  layout.bitsPerSample = 16;
  layout.riffId = "riff";  // ids ignore letter case
  layout.fmtId = "FMT ";
  // A LIST chunk of odd size: no pad byte follows it.
  layout.chunksBeforeData = Chunk("LIST", Ramp(7, 0xA0));
  layout.data = Ramp(1000);
  const ReaderResult r = ReadAll(BuildWave(layout));
  ASSERT_TRUE(r.headersOk);
  EXPECT_EQ(r.format, (WaveFormatRecord{2, 22050, 16}));
  // Equal only if the seven bytes of the LIST chunk were skipped exactly; assuming a pad byte
  // would lose the start of the data chunk.
  EXPECT_EQ(r.samples, layout.data);
}

TEST(WaveFileReader, DataChunkIsReadInPieces) {
  WaveLayout layout;
  layout.data = Ramp(131069);
  const ReaderResult r = ReadAll(BuildWave(layout));
  // The first piece leaves 65535 bytes. Another full one would leave a single byte, so the second
  // is 65278 and the last 257.
  EXPECT_EQ(r.pieces, (std::vector<size_t>{65534, 65278, 257}));
  EXPECT_EQ(r.samples, layout.data);
}

TEST(WaveFileReader, RejectsWhatIsNotAWaveFile) {
  const std::string text = "Isto e um ficheiro de texto, nao um som.\n";
  WaveLayout fmtLate;
  fmtLate.fmtId = "JUNK";  // "fmt " not at offset 12
  WaveLayout noData;
  noData.dataId = "dat_";
  WaveLayout hugeFormat;
  // One byte more than the 65534 that ReadAll's default staging buffer holds.
  hugeFormat.formatSize = 65535;  // larger than the staging buffer
  // Besides the layouts above, the list covers plain text, empty input and a header that breaks
  // off inside the RIFF size.
  const std::vector<std::vector<uint8_t>> inputs = {
      std::vector<uint8_t>(text.begin(), text.end()),
      {},
      {'R', 'I', 'F', 'F', 0, 0},
      BuildWave(fmtLate),
      BuildWave(noData),
      BuildWave(hugeFormat),
  };
  for (size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_FALSE(ReadAll(inputs[i]).headersOk) << "input " << i;
  }
}

TEST(WaveFileReader, SizesBeyondTheInputNeverOverrun) {
  // A chunk claiming 4 GiB is skipped through the small buffer until the
  // input ends: unreadable, not an allocation or an overrun.
  WaveLayout hugeChunk;
  // An id, a size of 0xFFFFFFFF and three bytes of body. The real data chunk that follows lies
  // inside the claimed body, so it must not be found.
  hugeChunk.chunksBeforeData = {'L', 'I', 'S', 'T', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
  EXPECT_FALSE(ReadAll(BuildWave(hugeChunk), 64).headersOk);

  // A data size past the end plays what is there.
  WaveLayout longData;
  longData.overrideDataSize = true;
  longData.dataSize = 0xFFFFFFFF;
  longData.data = Ramp(300);
  const ReaderResult r = ReadAll(BuildWave(longData));
  ASSERT_TRUE(r.headersOk);
  // The claim is 4 GiB less one byte, but the 300 bytes present are returned and reading ends
  // there.
  EXPECT_EQ(r.samples, longData.data);
}

TEST(WaveFileReader, ShortFormatRecordReadsMissingFieldsAsZero) {
  WaveLayout layout;
  // The bit depth lies beyond these six bytes and must come out as zero, not as bytes of the data
  // chunk that follows. The samples still match because reading goes on right after the short
  // record.
  layout.formatSize = 6;  // tag, channels and half the rate
  layout.data = Ramp(10);
  const ReaderResult r = ReadAll(BuildWave(layout));
  ASSERT_TRUE(r.headersOk);
  EXPECT_EQ(r.format.channels, 1);
  EXPECT_EQ(r.format.bitsPerSample, 0);
  EXPECT_EQ(r.samples, layout.data);
}

TEST(ParseWaveImage, FindsDataAfterOtherChunks) {
  WaveLayout layout;
  layout.sampleRate = 16000;
  layout.bitsPerSample = 16;
  // Two bytes longer than the basic record, so the parser has to step over the declared size and
  // not a fixed 16.
  layout.formatSize = 18;
  layout.chunksBeforeData = Chunk("fact", {1, 2, 3, 4});
  layout.data = Ramp(50);
  const auto image = BuildWave(layout);
  WaveImageView view;
  ASSERT_TRUE(ParseWaveImage(image.data(), image.size(), view));
  EXPECT_EQ(view.format, (WaveFormatRecord{1, 16000, 16}));
  // The view gives a pointer and a length, so the image must stay alive while it is used.
  EXPECT_EQ(std::vector<uint8_t>(view.data, view.data + view.dataLength), layout.data);
}

TEST(ParseWaveImage, BoundedByTheImageSize) {
  WaveLayout longData;
  longData.overrideDataSize = true;
  longData.dataSize = 0xFFFFFFFF;
  longData.data = Ramp(20);
  const auto image = BuildWave(longData);
  WaveImageView view;
  ASSERT_TRUE(ParseWaveImage(image.data(), image.size(), view));
  // The claimed length is cut to the 20 bytes that the image really holds.
  EXPECT_EQ(view.dataLength, 20u);

  WaveLayout noData;
  noData.dataId = "daTX";
  WaveLayout hugeSkip;
  // The size is 0xFFFFFFF0 and the chunk body starts at offset 44. Added in 32 bits, that wraps to
  // 28, back inside the image, so the bounds check must not rely on such a sum.
  hugeSkip.chunksBeforeData = {'L', 'I', 'S', 'T', 0xF0, 0xFF, 0xFF, 0xFF};
  WaveLayout hugeFormat;
  hugeFormat.formatSize = 16;
  auto badFormatSize = BuildWave(hugeFormat);
  // Bytes 16 to 19 hold the format size. Setting the lower two to 0xFF makes it 65535.
  badFormatSize[16] = 0xFF;  // format size far past the image
  badFormatSize[17] = 0xFF;
  for (const auto& bad : {BuildWave(noData), BuildWave(hugeSkip), badFormatSize,
                          std::vector<uint8_t>{'R', 'I', 'F', 'F'}}) {
    EXPECT_FALSE(ParseWaveImage(bad.data(), bad.size(), view));
  }
  // A null image of size 0 is refused like the others, without being read.
  EXPECT_FALSE(ParseWaveImage(nullptr, 0, view));
}

}  // namespace
}  // namespace zb
