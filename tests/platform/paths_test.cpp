/*
 * Checks how paths are joined and how the program's folders are chosen from the environment and a
 * given Layout. The environment belongs to the whole process, so the system folder test changes it
 * through guards that put the old values back at the end of each block.
 */
#include "platform/paths.h"

#include "platform/layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zb {
namespace {

TEST(Paths, JoinAndNormalize) {
  EXPECT_EQ(NormalizeSeparators("c:\\norvik\\som\\"), "c:/norvik/som/");
  EXPECT_EQ(JoinPath("a/", "b"), "a/b");
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
  // Backslashes count as separators on both sides, and the two at the join become one slash.
  EXPECT_EQ(JoinPath("a\\", "\\b"), "a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  EXPECT_EQ(JoinPath("a/", ""), "a/");
}

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (hadOld_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the guard, as string literals do.
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

TEST(Paths, SystemFolderChoice) {
  {
    ScopedEnv sys("ZEMBRA_SYSDIR", "/tmp/zsys");
    EXPECT_EQ(Paths::FromEnvironment(Layout{}).systemDir, "/tmp/zsys/");
  }
  {
    // Unset because a caller's own value could otherwise decide the result; the last block unsets
    // XDG_CONFIG_HOME too, to get down to HOME.
    ScopedEnv sys("ZEMBRA_SYSDIR", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
    EXPECT_EQ(Paths::FromEnvironment(Layout{}).systemDir, "/tmp/xdg/zembra/");
  }
  {
    ScopedEnv sys("ZEMBRA_SYSDIR", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/jogador");
    EXPECT_EQ(Paths::FromEnvironment(Layout{}).systemDir, "/home/jogador/.config/zembra/");
  }
}

TEST(Paths, StartProgramAndDataFromTheLayout) {
  Layout layout;
  layout.anchor = "/usr/games/valdorim";
  layout.dataRoot = "/opt/dados";
  Paths paths = Paths::FromEnvironment(layout);
  EXPECT_EQ(paths.dataRoot, "/opt/dados/");
  EXPECT_EQ(paths.startDir.back(), '/');
  EXPECT_EQ(paths.programPath, "/usr/games/valdorim");
}

}  // namespace
}  // namespace zb
