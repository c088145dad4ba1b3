// What a path names, and folders with their trailing slash.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_names.h"
#include "tests/support/temp_folder.h"

namespace zb {
namespace {

TEST(FileNames, OnlyRegularFilesAreRegularFiles) {
  test::TempFolder folder;
  const std::string file = folder.Write("voz.wav", "RIFF");
  // The link's name has letters outside ASCII, so it must reach the file system as the same UTF-8
  // bytes.
  std::filesystem::create_symlink(file, folder.File("ligação"));
  EXPECT_TRUE(IsRegularFile(file));
  EXPECT_TRUE(IsRegularFile(folder.File("ligação"))) << "a link is followed";
  EXPECT_FALSE(IsRegularFile(folder.str()));
  EXPECT_FALSE(IsRegularFile(folder.File("nada")));
  EXPECT_FALSE(IsRegularFile(""));
  // The device exists and can be opened, so the answer has to come from the file's type.
  EXPECT_FALSE(IsRegularFile("/dev/null"));
  EXPECT_TRUE(IsFolder(folder.str()));
  EXPECT_FALSE(IsFolder(file));
}

TEST(FileNames, FoldersEndInOneSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/share", "/usr/share/"}, {"/usr/share/", "/usr/share/"}, {"dados", "dados/"},
      {"", "/"}, {"/", "/"}};
  // An empty name comes out as the root folder, so a caller for whom empty means unset must test
  // for that first.
  for (auto [folder, expected] : cases) EXPECT_EQ(WithTrailingSlash(folder), expected) << folder;
}

}  // namespace
}  // namespace zb
