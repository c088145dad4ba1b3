/*
 * Tests the three parts that phoneme text and voice data pass through: the parser of single lines,
 * the diphone database and the running count of phone durations. The database tests start from
 * synthetic bytes made in memory or written to a temporary folder, read them back, then damage
 * them one field at a time. The duration tests feed text in arbitrary pieces, because a line may
 * be split between two writes. No sound is made here, so a failure points to parsing or
 * bookkeeping and not to synthesis.
 */
#include "quiva/mbrola/phoneme_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "quiva/mbrola/database_writer.h"
#include "quiva/mbrola/diphone_database.h"
#include "tests/support/synthetic_voice.h"
#include "tests/support/temp_folder.h"

namespace zb::mbrola {
namespace {

using Kind = PhonemeLine::Kind;

// Runs a table of lines through the parser. Name, duration and pitch are compared for phones only,
// so the empty values in the other rows are fillers. The error rows cover a missing duration, a
// position without its frequency, a negative duration, a zero or infinite frequency and a
// hexadecimal number.
TEST(PhonemeLineTest, ParsesEveryFormOfLine) {
  struct Case {
    const char* text;
    Kind kind;
    const char* name;
    double ms;
    std::vector<PitchPoint> pitch;
  };
  const Case cases[] = {
      {"a 80", Kind::kPhone, "a", 80, {}},
      {"a\t80\t50\t230\r", Kind::kPhone, "a", 80, {{50, 230}}},
      {"lh 62.5 0 120 100 180", Kind::kPhone, "lh", 62.5, {{0, 120}, {100, 180}}},
      {"r2 40 (20,150) (80,160)", Kind::kPhone, "r2", 40, {{20, 150}, {80, 160}}},
      {"  e 50 150 200", Kind::kPhone, "e", 50, {{100, 200}}},  // position clamped
      {"_ 100", Kind::kPhone, "_", 100, {}},
      {"#", Kind::kFlush, "", 0, {}},
      {"; a 80", Kind::kNothing, "", 0, {}},
      {";; FLUSH x", Kind::kNothing, "", 0, {}},
      {"", Kind::kNothing, "", 0, {}},
      {"a", Kind::kError, "", 0, {}},
      {"a 80 50", Kind::kError, "", 0, {}},
      {"a -5", Kind::kError, "", 0, {}},
      {"a 80 50 0", Kind::kError, "", 0, {}},
      {"a 80 50 inf", Kind::kError, "", 0, {}},
      {"a 0x10", Kind::kError, "", 0, {}},
  };
  for (const Case& c : cases) {
    const PhonemeLine line = ParsePhonemeLine(c.text);
    EXPECT_EQ(line.kind, c.kind) << c.text;
    if (c.kind != Kind::kPhone) continue;
    EXPECT_EQ(line.name, c.name) << c.text;
    EXPECT_DOUBLE_EQ(line.durationMs, c.ms) << c.text;
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(line.pitch.size(), c.pitch.size()) << c.text;
    for (size_t i = 0; i < c.pitch.size(); ++i) {
      EXPECT_DOUBLE_EQ(line.pitch[i].position, c.pitch[i].position) << c.text;
      EXPECT_DOUBLE_EQ(line.pitch[i].hertz, c.pitch[i].hertz) << c.text;
    }
  }
  const PhonemeLine ratio = ParsePhonemeLine(";; T=1.5");
  EXPECT_EQ(ratio.kind, Kind::kDurationRatio);
  EXPECT_DOUBLE_EQ(ratio.ratio, 1.5);
  // A comment line that sets a ratio is checked like any other: a negative value is an error and
  // is not skipped as a comment.
  EXPECT_EQ(ParsePhonemeLine(";; F=-1").kind, Kind::kError);
}

TEST(DiphoneDatabaseTest, ReadsWhatTheWriterWrites) {
  DiphoneDatabase db;
  ASSERT_TRUE(db.Parse(testing::SyntheticDatabaseBytes()));
  EXPECT_EQ(db.sampleRate(), 16000);
  EXPECT_EQ(db.period(), 100);
  EXPECT_EQ(db.diphones().size(), 15u);
  // The boundary, 6, lies half-way through the 12 frames of this diphone.
  const Diphone* ai = db.Find("a", "i");
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->frameCount, 12);
  EXPECT_EQ(ai->boundary, 6);
  EXPECT_TRUE(db.Voiced(ai->firstFrame));
  // A pair that is not in the database gives null. The API tests rely on this same gap to provoke
  // their missing diphone error.
  EXPECT_EQ(db.Find("s", "i"), nullptr);
  EXPECT_EQ(db.info(), "synthetic test voice");
}

TEST(DiphoneDatabaseTest, RejectsDamagedFiles) {
  const std::vector<uint8_t> good = testing::SyntheticDatabaseBytes();
  // Each change is made alone on a fresh copy, so one check cannot hide behind another. A refused
  // file must also leave no diphones in the object, not just return false.
  auto damaged = [&](auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    DiphoneDatabase db;
    return !db.Parse(bytes) && db.diphones().empty();
  };
  EXPECT_TRUE(damaged([](auto& b) { b.resize(b.size() - 1); }));      // truncated
  EXPECT_TRUE(damaged([](auto& b) { b.push_back(0); }));              // trailing bytes
  EXPECT_TRUE(damaged([](auto& b) { b[0] = 'X'; }));                  // magic
  EXPECT_TRUE(damaged([](auto& b) { b[16] = 0; b[17] = 0x80; }));     // period
  EXPECT_TRUE(damaged([](auto& b) { b[24] = 0xff; b[27] = 0x7f; }));  // frame count
  // The index follows the 32-byte header and the info text of 20 characters, so its first entry
  // starts at byte 52. The offsets added below are relative to that entry.
  const size_t index = 32 + std::string("synthetic test voice").size();
  EXPECT_TRUE(damaged([&](auto& b) { b[index + 16] = 0xff; }));       // first frame
  EXPECT_TRUE(damaged([&](auto& b) { b[index + 22] = 0xff; }));       // boundary
  // The entries must be sorted by name, and a first entry beginning with 'z' no longer comes
  // before the next one.
  EXPECT_TRUE(damaged([&](auto& b) { b[index] = 'z'; }));             // order
  EXPECT_TRUE(damaged([&](auto& b) { std::fill_n(b.begin() + long(index), 8, 'x'); }));  // name
  // Ten bytes do not even hold the header, so the length has to be checked before any field is
  // read.
  EXPECT_TRUE(damaged([](auto& b) { b.resize(10); }));
}

// The file is read only when it is a regular file; each refusal says why.
TEST(DiphoneDatabaseTest, LoadFileSaysWhyItRefused) {
  const test::TempFolder temp;
  const std::string folder = temp.path().string();
  const std::string good = testing::WriteSyntheticDatabase(folder, "voz");
  const std::string cut = folder + "/cut";
  std::filesystem::copy_file(good, cut);
  // One missing byte is enough to call the file damaged.
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 1);
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end, so
  // a loader that simply read its path could hang on either.
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* problem;  // null: loads
  } cases[] = {{good, nullptr},
               {cut, "damaged database"},
               {fifo, "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {folder, "not a regular file"},
               {folder + "/missing", "missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DiphoneDatabase db;
    std::string problem;
    EXPECT_EQ(db.LoadFile(c.path, &problem), c.problem == nullptr);
    if (c.problem != nullptr) {
      EXPECT_EQ(problem, c.problem);
    }
  }
}

// Lines arrive in pieces: a phone counts once its line end has come, at the
// duration ratio then in force, and a flush closes the section.
TEST(PhoneDurations, CountsCompletePhonesAtTheRatioInForce) {
  // Traces one text through the counter. "a 100" is complete and counts 100 ms, while "b 5" waits
  // for its line end.
  PhoneDurations written;
  written.Add("a 100\r\nb 5");
  EXPECT_DOUBLE_EQ(written.sectionMs(), 100);
  EXPECT_TRUE(written.midLine());
  // The leading "0" completes "b 50", not "b 5". Then T=2 doubles only what follows, so c counts
  // 20 ms, and "#" moves the 170 ms from the open section to the flushed total.
  written.Add("0\n;; T=2\nc 10\n#\n");
  EXPECT_DOUBLE_EQ(written.flushedMs(), 100 + 50 + 20);
  EXPECT_DOUBLE_EQ(written.sectionMs(), 0);
  // The ratio outlives the flush: 30 ms count as 60, and the total is the flushed 170 plus this
  // open section.
  written.Add("d 30\n");
  EXPECT_DOUBLE_EQ(written.totalMs(), 170 + 60);
  written.Clear();
  EXPECT_DOUBLE_EQ(written.totalMs(), 0);
  EXPECT_FALSE(written.midLine());
}

}  // namespace
}  // namespace zb::mbrola
