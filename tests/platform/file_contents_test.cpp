/*
 * Checks that reading a file by path accepts regular files up to a size cap and names the problem
 * for anything else. The paths are made in a temporary folder or taken from /dev and /proc, so the
 * tests need a Unix-like system.
 */
#include "platform/file_contents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace zb {
namespace {

class FileContentsTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    return folder_.Write(name, bytes);
  }
  // Must stay declared before `dir_`, which is initialised from it.
  test::TempFolder folder_;
  std::string dir_ = folder_.path().string();
};

// Each kind of path a user or an attacker may put where a data file belongs.
TEST_F(FileContentsTest, ReadsOnlyRegularFilesUpToTheCap) {
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    size_t cap;
    FileProblem problem;
  };
  // The cap is inclusive: three bytes pass a cap of 3 and four do not. A path that goes through a
  // file as if it were a folder counts as missing.
  const Case cases[] = {
      {Write("small", "abc"), 3, FileProblem::None},
      {Write("empty", ""), 3, FileProblem::None},
      {Write("big", "abcd"), 3, FileProblem::TooLarge},
      {dir_ + "/missing", 3, FileProblem::Missing},
      {dir_ + "/small/below", 3, FileProblem::Missing},
      {dir_, 3, FileProblem::NotRegular},
      {fifo, 3, FileProblem::NotRegular},
      {"/dev/zero", 1 << 20, FileProblem::NotRegular},
      {"/dev/urandom", 1 << 20, FileProblem::NotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FileRead read = ReadRegularFile(c.path, c.cap);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_EQ(read.contents.has_value(), c.problem == FileProblem::None);
    std::FILE* file = OpenRegularFile(c.path);
    // Opening takes no cap, so a file too large to be read whole still opens.
    EXPECT_EQ(file != nullptr, c.problem == FileProblem::None || c.problem == FileProblem::TooLarge);
    if (file != nullptr) std::fclose(file);
  }
  EXPECT_EQ(*ReadWholeFile(dir_ + "/small", 3), "abc");
  EXPECT_EQ(DescribeFileProblem(ReadRegularFile(dir_ + "/big", 3), 3), "larger than 3 bytes");
}

// The cap holds for files whose size fstat cannot tell (they read as 0).
TEST_F(FileContentsTest, CapHoldsWhenTheSizeIsUnknown) {
  FileRead read = ReadRegularFile("/proc/self/status", 16);
  EXPECT_EQ(read.problem, FileProblem::TooLarge);
  // The same file under a generous cap is read, which shows that the cap caused the failure above.
  EXPECT_TRUE(ReadRegularFile("/proc/self/status", 1 << 20).contents.has_value());
}

}  // namespace
}  // namespace zb
