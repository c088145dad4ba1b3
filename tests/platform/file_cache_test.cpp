#include "platform/file_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error_lines.h"
#include "tests/support/temp_folder.h"

namespace zb {
namespace {

class FileCacheTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return folder_.Write(name, bytes);
  }
  test::TempFolder folder_;
  const std::string dir_ = folder_.path().string();
};

// Read once: a file changed or removed afterwards is not read again until
// Clear; a missing file or a FIFO is remembered as such.
TEST_F(FileCacheTest, ReadsEachFileOnceUntilCleared) {
  FileCache cache;
  const std::string a = Write("a", "first");
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(*cache.Read(a).contents, "first");
  EXPECT_EQ(cache.Read(dir_ + "/missing").problem, FileProblem::Missing);
  EXPECT_EQ(cache.Read(fifo).problem, FileProblem::NotRegular);
  Write("a", "second");
  Write("missing", "now here");
  EXPECT_EQ(*cache.Read(a).contents, "first");
  EXPECT_EQ(cache.Read(dir_ + "/missing").problem, FileProblem::Missing);
  const auto held = cache.Read(a).contents;
  cache.Clear();
  EXPECT_EQ(*held, "first");  // what a caller holds outlives the cache's copy
  EXPECT_EQ(*cache.Read(a).contents, "second");
  EXPECT_EQ(*cache.Read(dir_ + "/missing").contents, "now here");
}

// The per-file cap skips a large file; the kept bytes never pass their limit.
TEST_F(FileCacheTest, KeepsWithinItsLimits) {
  FileCache cache(/*maxFileBytes=*/1000, /*maxKeptBytes=*/3000);
  EXPECT_EQ(cache.Read(Write("big", std::string(1001, 'x'))).problem, FileProblem::TooLarge);
  for (int i = 0; i < 20; ++i) {
    const std::string path = Write("f" + std::to_string(i), std::string(900, 'y'));
    ASSERT_TRUE(cache.Read(path).contents);
    EXPECT_LE(cache.keptBytes(), 3000u);
  }
  cache.Keep(dir_ + "/made", "in memory");
  EXPECT_EQ(*cache.Read(dir_ + "/made").contents, "in memory");
  cache.Keep(dir_ + "/made", "again");
  EXPECT_EQ(*cache.Read(dir_ + "/made").contents, "again");
  EXPECT_LE(cache.keptBytes(), 3000u);
}

// A flood of distinct problems is cut after a thousand lines, with one line
// saying so (in a child process: the lines said once are process-wide).
TEST(ErrorLinesTest, AFloodOfDistinctLinesIsCut) {
  EXPECT_EXIT(
      {
        for (int i = 0; i < 1500; ++i) WriteErrorLineOnce("problem " + std::to_string(i));
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0),
      ::testing::AllOf(::testing::HasSubstr("problem 0\n"),
                       ::testing::Not(::testing::HasSubstr("problem 1499\n")),
                       ::testing::HasSubstr("more problems were found; they are not shown")));
}

}  // namespace
}  // namespace zb
