/*
 * Checks how a program finds the files that belong to it, and what is reported when some are
 * missing. Layout::Find starts from a program's path, recognises an installed prefix or a build
 * tree with its marker, and fills in the data root and the places of the window module, MBROLA
 * libraries and speech helper. CheckData and CheckProgramFiles then look at the disk and return
 * the problem, or an empty string. The tests build small trees in temporary folders and guard the
 * environment variable that can move the data root.
 */
#include "platform/layout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// Runs one test without $ZEMBRA_DATA_ROOT (a caller's value would move
// every data root), or with the value given.
class DataRootEnv {
 public:
  explicit DataRootEnv(const char* value = nullptr) {
    // Copied before the change, because setenv and unsetenv may invalidate what getenv returned.
    if (const char* old = std::getenv("ZEMBRA_DATA_ROOT")) old_ = old, hadOld_ = true;
    if (value) setenv("ZEMBRA_DATA_ROOT", value, 1); else unsetenv("ZEMBRA_DATA_ROOT");
  }
  ~DataRootEnv() {
    if (hadOld_) setenv("ZEMBRA_DATA_ROOT", old_.c_str(), 1); else unsetenv("ZEMBRA_DATA_ROOT");
  }

 private:
  std::string old_;
  // Tells a variable set to an empty value from one not set at all, so that either is put back as
  // it was.
  bool hadOld_ = false;
};

// The paths are relative to the tree that holds the marker: under /t/, data=data gives the data
// root /t/data/, with a closing slash added.
constexpr const char* kMarker =
    "data=data\nwindow=platform/sdl/zb_window.so\nmbrola=quiva/mbrola\n"
    "helper=tools/speech-helper/zembra-speech-helper\n";

// A failure here is recorded but does not stop the test, so callers check the result with
// ASSERT_TRUE before using it.
std::optional<Layout> FindOrFail(const std::string& file) {
  std::string error;
  std::optional<Layout> layout = Layout::Find(file, error);
  EXPECT_TRUE(layout) << error;
  return layout;
}

TEST(Layout, BuildTreeFromEveryProgramFolder) {
  DataRootEnv env;
  test::TempFolder tree;
  tree.Write(kBuildTreeMarker, kMarker);
  // The programs lie one or two folders deep, so the climb to the marker varies. Neither the data
  // folder nor the window module is created: Find fills in their paths without asking whether they
  // exist.
  for (const char* program : {"game/valdorim", "tools/zembra-say/zembra-say",
                              "tools/speech-helper/zembra-speech-helper",
                              "quiva/mbrola/libzembra-mbrola.so"}) {
    SCOPED_TRACE(program);
    std::optional<Layout> layout = FindOrFail(tree.Write(program, "x"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->kind, Layout::Kind::BuildTree);
    EXPECT_EQ(layout->root, tree.str());
    EXPECT_EQ(layout->dataRoot, tree.str() + "data/");
    EXPECT_EQ(layout->windowModule, tree.str() + "platform/sdl/zb_window.so");
    EXPECT_EQ(layout->mbrolaLibraryFolder, tree.str() + "quiva/mbrola");
    EXPECT_EQ(layout->speechHelper, tree.str() + "tools/speech-helper/zembra-speech-helper");
    EXPECT_EQ(layout->anchor, tree.str() + program);
  }
}

TEST(Layout, InstalledPrefixFromEveryProgramFolder) {
  DataRootEnv env;
  test::TempFolder prefix;
  const std::string privateDir = prefix.str() + "lib/games/valdorim/";
  // A link elsewhere to the program counts as the program itself.
  const std::string game = prefix.Write("games/valdorim", "x");
  fs::create_directories(prefix.path() / "elsewhere");
  fs::create_symlink(game, prefix.path() / "elsewhere/valdorim");
  for (const std::string& program :
       {game, prefix.Write("bin/zembra-say", "x"), prefix.Write("lib/games/valdorim/zembra-speech-helper", "x"),
        prefix.File("elsewhere/valdorim")}) {
    SCOPED_TRACE(program);
    std::optional<Layout> layout = FindOrFail(program);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->kind, Layout::Kind::Installed);
    EXPECT_EQ(layout->root, prefix.str());
    EXPECT_EQ(layout->dataRoot, prefix.str() + "share/games/valdorim/");
    EXPECT_EQ(layout->windowModule, privateDir + "zb_window.so");
    // Unlike the root and the data root, the library folder has no closing slash.
    EXPECT_EQ(layout->mbrolaLibraryFolder, privateDir.substr(0, privateDir.size() - 1));
    EXPECT_EQ(layout->speechHelper, privateDir + "zembra-speech-helper");
  }
}

// `make install DESTDIR=build/stage`: the staged tree is an installed one,
// whatever marker lies above it.
TEST(Layout, InstalledTreeInsideABuildTree) {
  DataRootEnv env;
  test::TempFolder tree;
  tree.Write(kBuildTreeMarker, kMarker);
  tree.Write("stage/usr/lib/games/valdorim/zb_window.so", "x");
  // The marker is three folders above the one holding this program; the nearer installed prefix
  // wins, so the root is stage/usr/ and not the tree.
  std::optional<Layout> layout = FindOrFail(tree.Write("stage/usr/games/valdorim", "x"));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->kind, Layout::Kind::Installed);
  EXPECT_EQ(layout->root, tree.str() + "stage/usr/");
}

TEST(Layout, NeitherTreeOrADamagedMarkerIsAnError) {
  DataRootEnv env;
  test::TempFolder folder;
  std::string error;
  EXPECT_FALSE(Layout::Find(folder.Write("loose/somewhere/valdorim", "x"), error));
  EXPECT_NE(error.find("neither in a build tree"), std::string::npos) << error;

  // Each marker is refused as a whole: the first path climbs out of the tree, the last is
  // absolute, and the middle marker has a window line but no data, mbrola or helper.
  for (const char* marker : {"data=../../etc\n", "window=zb_window.so\n", "data=/etc\n"}) {
    SCOPED_TRACE(marker);
    test::TempFolder tree;
    tree.Write(kBuildTreeMarker, marker);
    // Otherwise a message left from the pass before could satisfy the search below.
    error.clear();
    EXPECT_FALSE(Layout::Find(tree.Write("game/valdorim", "x"), error));
    EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
  }
}

TEST(Layout, DataRootFromTheEnvironment) {
  DataRootEnv env("/opt/dados");
  test::TempFolder prefix;
  std::optional<Layout> layout = FindOrFail(prefix.Write("games/valdorim", "x"));
  ASSERT_TRUE(layout);
  // The value gets its closing slash and moves the data alone; the window module stays under the
  // prefix. Nothing here creates the folder, as Find does not need it.
  EXPECT_EQ(layout->dataRoot, "/opt/dados/");
  EXPECT_EQ(layout->windowModule, prefix.str() + "lib/games/valdorim/zb_window.so");
}

// A data root with two files and their list.
struct DataFixture {
  DataFixture() {
    layout.dataRoot = folder.str();
    folder.Write("ZEMBRA.INI", "[TRADUTOR]\n");
    folder.Write("som/difones/DIFONES3.IND", "12345");
    // Sizes are in bytes: [TRADUTOR] is ten characters plus a newline, so 11. Changing a text
    // above means changing its number here.
    folder.Write(kDataFileList, "11 ZEMBRA.INI\n5 som/difones/DIFONES3.IND\n");
  }
  test::TempFolder folder;
  Layout layout;
};

TEST(Layout, CompleteDataPassesItsCheck) {
  DataFixture data;
  EXPECT_EQ(data.layout.CheckData(), "");
}

TEST(Layout, MissingOrDamagedDataIsNamed) {
  struct Case {
    const char* name;
    void (*damage)(const test::TempFolder&);
    const char* expected;
  };
  // The expected texts may be just part of the message. With two files gone, the first in the list
  // is named and the other counted, as "(and 1 more)".
  const Case cases[] = {
      {"file gone", [](const test::TempFolder& f) { fs::remove(f.File("ZEMBRA.INI")); },
       "ZEMBRA.INI is missing"},
      {"file cut", [](const test::TempFolder& f) { f.Write("som/difones/DIFONES3.IND", "12"); },
       "som/difones/DIFONES3.IND is damaged (2 bytes, 5 expected)"},
      {"folder in place of a file",
       [](const test::TempFolder& f) {
         // The file has to go first, as a folder cannot be made where a file of that name stands.
         fs::remove(f.File("ZEMBRA.INI"));
         fs::create_directory(f.File("ZEMBRA.INI"));
       },
       "ZEMBRA.INI is not a regular file"},
      {"two gone",
       [](const test::TempFolder& f) { fs::remove_all(f.File("som")); fs::remove(f.File("ZEMBRA.INI")); },
       "ZEMBRA.INI is missing (and 1 more)"},
      {"no list", [](const test::TempFolder& f) { fs::remove(f.File(kDataFileList)); },
       "is incomplete: its list of files valdorim-data.list cannot be read"},
      {"list reaching outside",
       [](const test::TempFolder& f) { f.Write(kDataFileList, "5 ../outside\n"); }, "is damaged"},
      {"list without sizes", [](const test::TempFolder& f) { f.Write(kDataFileList, "ZEMBRA.INI\n"); },
       "is damaged"},
      {"empty list", [](const test::TempFolder& f) { f.Write(kDataFileList, "\n"); }, "is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFixture data;
    c.damage(data.folder);
    const std::string problem = data.layout.CheckData();
    EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
  }
}

TEST(Layout, MissingDataFolderIsNamed) {
  Layout layout;
  layout.dataRoot = "/nonexistent/share/games/valdorim/";
  EXPECT_EQ(layout.CheckData(), "the data folder /nonexistent/share/games/valdorim/ is missing");
}

TEST(Layout, MissingProgramFilesAreNamed) {
  test::TempFolder prefix;
  std::optional<Layout> layout = FindOrFail(prefix.Write("games/valdorim", "x"));
  ASSERT_TRUE(layout);
  // The libraries are missing too, but the window module is named alone. The files written below
  // then bring out the next problem, step by step.
  EXPECT_EQ(layout->CheckProgramFiles(), "the window module " + layout->windowModule + " is missing");
  prefix.Write("lib/games/valdorim/zb_window.so", "x");
  prefix.Write("lib/games/valdorim/libzembra-mbrola.so", "x");
  EXPECT_NE(layout->CheckProgramFiles().find("the MBROLA bridge library"), std::string::npos);
  prefix.Write("lib/games/valdorim/libzembra-mbrola-bridge.so", "x");
  prefix.Write("lib/games/valdorim/libzembra-mbrola-isolated.so", "x");
  EXPECT_NE(layout->CheckProgramFiles().find("the MBROLA library host"), std::string::npos);
  prefix.Write("lib/games/valdorim/zembra-mbrola-host", "x");
  EXPECT_EQ(layout->CheckProgramFiles(), "");
}

// This test program is in the build tree: the layout CMake wrote for it
// places this build's own window module and MBROLA libraries.
TEST(Layout, ThisBuildTreeHasItsProgramFiles) {
  DataRootEnv env;
  std::string error;
  std::optional<Layout> layout = Layout::ForThisProgram(error);
  ASSERT_TRUE(layout) << error;
  EXPECT_EQ(layout->kind, Layout::Kind::BuildTree);
  // Needs the window module and the MBROLA libraries to be built before this test runs.
  EXPECT_EQ(layout->CheckProgramFiles(), "");
}

}  // namespace
}  // namespace zb
