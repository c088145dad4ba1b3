// WaveOut with a real console on the headless platform: what reaches the
// device, in which pieces and formats, and how keys and errors end playback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/drop_periods.h"
#include "audio/wave_file_reader.h"
#include "tests/audio/wave_out_fixture.h"

namespace zb {
namespace {

using test::BuildWave;
using test::Chunk;
using test::Ramp;
using test::WaveDoneEvent;
using test::SpecOf;
using test::WaveLayout;

// Adds only a suite name. GoogleTest builds a new fixture for each test, so slot numbers and the
// device's counts start afresh every time.
class PlayWaveFileTest : public test::WaveOutTest {};

TEST_F(PlayWaveFileTest, UnreadableFilesReturnMinusOneAfterTheRunningSoundEnds) {
  WaveLayout fmtLate;
  fmtLate.chunksBeforeData = {};
  auto lateFmt = BuildWave(fmtLate);
  lateFmt[12] = 'J';  // the format chunk is not at offset 12
  const std::string text = folder.Write("texto.wav", {'O', 'l', 'a', '\n'});
  const std::string late = folder.Write("late.wav", lateFmt);

  for (const std::string& file : {text, late}) {
    // A sound still with the device when the call starts.
    device().HoldSlots(true);
    auto image = BuildWave(SpecOf(Ramp(300)));
    waveOut.PlayWaveImage(image.data(), image.size());
    ASSERT_EQ(waveOut.queued(), 1);
    // The held slot comes back only through this scripted event, so a script with no steps left
    // proves that PlayWaveFile waited for the running sound before it returned -1.
    platform.ScriptEvent(WaveDoneEvent(device().pieces().back().slot));

    EXPECT_EQ(waveOut.PlayWaveFile(file), -1) << file;
    EXPECT_EQ(platform.ScriptStepsLeft(), 0u) << "the end-wait took the slot's return";
    EXPECT_EQ(waveOut.queued(), 0);
    EXPECT_FALSE(waveOut.deviceOpen());
    EXPECT_EQ(device().pieces().size(), 1u) << "nothing of the bad file was played";
    // The device's record outlives the round; without clearing it the second file would find two
    // pieces instead of one.
    device().ClearPieces();
  }
}

// Unlike an unreadable file, a path that cannot be opened as a file leaves the running sound
// alone: no slot return is scripted here, and the sound is still queued after both calls.
TEST_F(PlayWaveFileTest, MissingFileReturnsAtOnceWithoutWaiting) {
  device().HoldSlots(true);
  auto image = BuildWave(SpecOf(Ramp(300)));
  waveOut.PlayWaveImage(image.data(), image.size());
  EXPECT_EQ(waveOut.PlayWaveFile(folder.File("nada.wav")), -1);
  EXPECT_EQ(waveOut.PlayWaveFile(folder.path().string()), -1) << "a folder is no WAV file";
  EXPECT_EQ(waveOut.queued(), 1);
}

TEST_F(PlayWaveFileTest, DataIsPlayedInPiecesEndingOnSilence) {
  struct Case {
    size_t dataLength;
    std::vector<size_t> pieces;
  };
  // A piece never leaves a remainder below the 256-byte smallest buffer; it gives up 256 bytes
  // instead. Of 65600 bytes, a piece of 65534 would leave 66, so the split is 65278 and 322. Of
  // 131069, the first 65534 leave 65535; another full piece would leave 1, so 65278 and 257
  // follow.
  const Case cases[] = {{65600, {65278, 322}}, {131069, {65534, 65278, 257}}};
  for (const Case& c : cases) {
    WaveLayout layout;
    layout.chunksBeforeData = Chunk("LIST", Ramp(11));
    layout.data = Ramp(c.dataLength, 1);
    EXPECT_EQ(waveOut.PlayWaveFile(folder.Write("voz.wav", BuildWave(layout))), 0);
    ASSERT_EQ(PieceSizes(), c.pieces);
    // The offset runs through the source data, so the pieces must join without gap or overlap. The
    // closing silence replaces the last sample of a piece and adds nothing to its length.
    size_t offset = 0;
    for (const PlayedPiece& piece : device().pieces()) {
      std::vector<uint8_t> expected(layout.data.begin() + offset,
                                    layout.data.begin() + offset + piece.bytes.size());
      // 8-bit mono pieces shorter than a full slot end on silence.
      if (expected.size() != kPieceCapacity) expected.back() = 0x80;
      EXPECT_EQ(piece.bytes, expected);
      EXPECT_EQ(piece.format, (AudioFormat{11025, 8, 1}));
      offset += piece.bytes.size();
    }
    EXPECT_FALSE(waveOut.deviceOpen()) << "closed once nothing is queued";
    device().ClearPieces();
  }
}

TEST_F(PlayWaveFileTest, KeyAlreadyWaitingPlaysNothing) {
  platform.InjectText("a");
  WaveLayout layout;
  layout.data = Ramp(500);
  EXPECT_EQ(waveOut.PlayWaveFile(folder.Write("a.wav", BuildWave(layout))), 0);
  // A missing file gives -1 when no key waits, so the 0 here shows that the key is looked for
  // before the file is opened.
  EXPECT_EQ(waveOut.PlayWaveFile(folder.File("nada.wav")), 0) << "not even opened";
  EXPECT_EQ(device().opens(), 0);
  EXPECT_TRUE(console.events().KeyWaiting());
}

TEST_F(PlayWaveFileTest, KeyDuringPlaybackStopsAtTheNextCheck) {
  device().HoldSlots(true);
  // The space arrives as soon as the first piece is queued. These 131069 bytes would make three
  // pieces, so a count of one shows that the key is tested between pieces.
  device().SetOnQueued([this](size_t pieces) {
    if (pieces == 1) platform.InjectText(" ");
  });
  WaveLayout layout;
  layout.data = Ramp(131069);
  EXPECT_EQ(waveOut.PlayWaveFile(folder.Write("long.wav", BuildWave(layout))), 0);
  EXPECT_EQ(device().pieces().size(), 1u);
  EXPECT_EQ(device().resets(), 1) << "the queued slot was taken back";
  EXPECT_FALSE(waveOut.deviceOpen());
  EXPECT_EQ(waveOut.queued(), 0);
  EXPECT_FALSE(waveOut.SoundPlaying());
  EXPECT_TRUE(console.events().KeyWaiting()) << "the key stays for its reader";
}

TEST_F(PlayWaveFileTest, DeviceErrorsAreReturned) {
  WaveLayout layout;
  layout.data = Ramp(400);
  const std::string file = folder.Write("a.wav", BuildWave(layout));
  // The failure is set for one opening only, so the 24-bit file below is refused for its own
  // format and not by what is left of this setting.
  device().FailNextOpens(AudioOpenResult::BadFormat, 1);
  EXPECT_EQ(waveOut.PlayWaveFile(file), 32);
  WaveLayout threeBytes = layout;
  threeBytes.bitsPerSample = 24;
  EXPECT_EQ(waveOut.PlayWaveFile(folder.Write("b.wav", BuildWave(threeBytes))), 32);
  EXPECT_TRUE(device().pieces().empty());
}

TEST_F(PlayWaveFileTest, BusyDeviceIsRetriedEveryTenthOfASecond) {
  WaveLayout layout;
  layout.data = Ramp(400);
  const std::string file = folder.Write("a.wav", BuildWave(layout));

  // Three refusals cost three pauses of 100 ms, and the fourth attempt opens the device.
  device().FailNextOpens(AudioOpenResult::Busy, 3);
  const uint64_t start = platform.clock().Milliseconds();
  EXPECT_EQ(waveOut.PlayWaveFile(file), 0);
  EXPECT_EQ(platform.clock().Milliseconds() - start, 300u);
  EXPECT_EQ(device().pieces().size(), 1u);

  device().FailNextOpens(AudioOpenResult::Busy, 1000);
  EXPECT_EQ(waveOut.PlayWaveFile(file), 4) << "given up after 100 attempts";
  // The clock still counts from the first call, hence the 300. A hundred attempts have 99 pauses
  // between them, 9900 ms; none follows the last attempt.
  EXPECT_EQ(platform.clock().Milliseconds() - start, 300u + 99 * 100);
}

class PlayPcmTest : public test::WaveOutTest {};

TEST_F(PlayPcmTest, ShortPieceIsPaddedToTheSmallestBuffer) {
  auto image = BuildWave(SpecOf(Ramp(100, 1)));
  waveOut.PlayWaveImage(image.data(), image.size());
  ASSERT_EQ(device().pieces().size(), 1u);
  std::vector<uint8_t> expected = Ramp(100, 1);
  // Silence is 0x80 for unsigned 8-bit samples: it replaces byte 100 and then fills up to 256. In
  // the 16-bit case below silence is 0, and the last sample keeps its value.
  expected.back() = 0x80;
  expected.resize(256, 0x80);
  EXPECT_EQ(device().pieces()[0].bytes, expected);

  // 16-bit sound is padded with its own silence.
  auto wide = BuildWave(SpecOf(Ramp(10, 1), 11025, 16));
  waveOut.PlayWaveImage(wide.data(), wide.size());
  ASSERT_EQ(device().pieces().size(), 2u);
  std::vector<uint8_t> expectedWide = Ramp(10, 1);
  expectedWide.resize(256, 0);
  EXPECT_EQ(device().pieces()[1].bytes, expectedWide);
}

TEST_F(PlayPcmTest, FastPlaybackOpensAtOneAndAHalfTimesTheRate) {
  waveOut.SetPlaybackOptions({.fastPlayback = true});
  auto image = BuildWave(SpecOf(Ramp(300)));
  waveOut.PlayWaveImage(image.data(), image.size());
  ASSERT_EQ(device().openings().size(), 1u);
  // 11025 * 3 / 2 is 16537.5, and the fraction is dropped.
  EXPECT_EQ(device().openings()[0], (AudioFormat{16537, 8, 1}));

  // Options passed with a call hold for that sound only.
  waveOut.PlayWaveImage(image.data(), image.size(), PlaybackOptions{});
  waveOut.PlayWaveImage(image.data(), image.size());
  ASSERT_EQ(device().openings().size(), 3u);
  EXPECT_EQ(device().openings()[1], (AudioFormat{11025, 8, 1}));
  EXPECT_EQ(device().openings()[2], (AudioFormat{16537, 8, 1}));
}

TEST_F(PlayPcmTest, CutPeriodsNarrowsAndCutsMonoOnly) {
  waveOut.SetPlaybackOptions({.cutPeriods = true});
  WaveLayout mono;
  mono.sampleRate = 22050;
  mono.bitsPerSample = 16;
  mono.data = Ramp(140000, 7);
  const auto monoImage = BuildWave(mono);
  auto image = monoImage;
  waveOut.PlayWaveImage(image.data(), image.size());
  EXPECT_EQ(image, monoImage) << "the caller's image is left as it was";
  ASSERT_EQ(device().openings().size(), 1u);
  EXPECT_EQ(device().openings()[0], (AudioFormat{22050, 8, 1}));
  ASSERT_EQ(device().pieces().size(), 3u);
  size_t offset = 0;
  for (const PlayedPiece& piece : device().pieces()) {
    // Each piece is taken from the source and cut by itself, so the peak search starts anew at
    // every piece boundary. The lengths here are in 16-bit source bytes; DropPeriods halves them
    // when it narrows the samples, then shortens the result. The cut sizes are those for rates
    // other than 11025.
    const size_t n = std::min<size_t>(mono.data.size() - offset, kPieceCapacity);
    std::vector<uint8_t> expected(mono.data.begin() + offset, mono.data.begin() + offset + n);
    expected.resize(DropPeriods(expected.data(), n, 16, PeriodCut{800, 320, 200}));
    expected.back() = 0x80;
    EXPECT_EQ(piece.bytes, expected);
    offset += n;
  }

  // Period cutting is still switched on. Stereo must keep its 16 bits too, and as 16-bit sound it
  // gets no closing silence, so all 3000 bytes arrive unchanged.
  WaveLayout stereo = mono;
  stereo.channels = 2;
  stereo.data = Ramp(3000);
  auto stereoImage = BuildWave(stereo);
  waveOut.PlayWaveImage(stereoImage.data(), stereoImage.size());
  EXPECT_EQ(device().openings().back(), (AudioFormat{22050, 16, 2}));
  EXPECT_EQ(device().pieces().back().bytes, stereo.data) << "stereo is never cut";
}

TEST_F(PlayPcmTest, SameFormatSharesAnOpeningAnotherWaitsForTheEnd) {
  device().HoldSlots(true);
  auto first = BuildWave(SpecOf(Ramp(300)));
  auto second = BuildWave(SpecOf(Ramp(400)));
  auto other = BuildWave(SpecOf(Ramp(500), 16000, 16));
  waveOut.PlayWaveImage(first.data(), first.size());
  waveOut.PlayWaveImage(second.data(), second.size());
  EXPECT_EQ(device().opens(), 1);
  EXPECT_EQ(waveOut.queued(), 2);

  // The device has to be closed before it can open at 16000 Hz, and that needs both queued slots
  // back. Slots are numbered from 1, in the order they were filled.
  platform.ScriptEvent(WaveDoneEvent(1));
  platform.ScriptEvent(WaveDoneEvent(2));
  waveOut.PlayWaveImage(other.data(), other.size());
  EXPECT_EQ(platform.ScriptStepsLeft(), 0u) << "both returns were waited for";
  EXPECT_EQ(device().closes(), 1);
  EXPECT_EQ(device().openings(),
            (std::vector<AudioFormat>{{11025, 8, 1}, {16000, 16, 1}}));
  EXPECT_EQ(PieceSizes(), (std::vector<size_t>{300, 400, 500}));
}

TEST_F(PlayPcmTest, SlotsRotateAndAFullQueueWaitsForAReturn) {
  device().HoldSlots(true);
  // The device gives all four back once the fourth is queued.
  device().SetOnQueued([this](size_t pieces) {
    if (pieces == 4) device().ReleaseHeld();
  });
  std::vector<uint8_t> samples = Ramp(5 * kPieceCapacity);
  EXPECT_EQ(waveOut.PlayPcm(samples.data(), samples.size(), 11025, 8, 1), 0);
  std::vector<uintptr_t> slots;
  for (const PlayedPiece& piece : device().pieces()) slots.push_back(piece.slot);
  EXPECT_EQ(slots, (std::vector<uintptr_t>{1, 2, 3, 4, 1}));
  // Holding is still on after the release, so the fifth piece stays queued in slot 1: PlayPcm
  // returns once everything is handed over, without waiting for the sound to end.
  EXPECT_EQ(waveOut.queued(), 1);
}

TEST_F(PlayPcmTest, ImagesWithoutDataPlayNothing) {
  WaveLayout junk = SpecOf(Ramp(300));
  // Only the data chunk's name is changed, so the samples are present but cannot be found. Neither
  // this image nor the null one may open the device.
  junk.dataId = "junk";
  auto noData = BuildWave(junk);
  waveOut.PlayWaveImage(noData.data(), noData.size());
  waveOut.PlayWaveImage(nullptr, 0);
  EXPECT_TRUE(device().pieces().empty());
  EXPECT_EQ(device().opens(), 0);
}

}  // namespace
}  // namespace zb
