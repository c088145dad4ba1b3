// The configuration: the ZEMBRA.INI layers, the value rules, the trust rule
// for keys naming code, when the files are read, and the environment's
// settings.
#include "platform/configuration.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/config_value.h"
#include "platform/file_contents.h"
#include "platform/ini_file.h"
#include "platform/layout.h"
#include "tests/support/temp_folder.h"

namespace zb::test {
namespace {

// The three folders of the search order in one temporary folder: the
// system folder "sys", the start folder "start", the data root "data".
struct ConfigFolders {
  ConfigFolders() {
    for (const char* name : {"sys", "start", "data"}) {
      std::filesystem::create_directories(folder.File(name));
    }
    paths.systemDir = folder.File("sys") + "/";
    paths.startDir = folder.File("start") + "/";
    paths.dataRoot = folder.File("data") + "/";
  }
  std::string Write(std::string_view name, std::string_view contents) const {
    return folder.Write(name, contents);
  }

  TempFolder folder;
  Paths paths;
};

TEST(ConfigNumbers, LeadingNumberAndDefaultOnError) {
  struct Case {
    const char* text;
    int32_t leading;
    int32_t orDefault;  // with default 77
  };
  const Case cases[] = {
      {"", 0, 77},          {"  42", 42, 42},     {"-7", -7, -7},
      {"+8", 8, 8},         {"9abc", 9, 77},      {"-12x", 12, 77},
      {"abc", 0, 77},       {"$10", 16, 16},      {"0x1F", 31, 31},
      {"X1f", 31, 31},      {"$FFFFFFFF", -1, -1}, {"-$10", 0, 77},
      {"2147483648", 2147483647, 77},             {"-2147483648", INT32_MIN, INT32_MIN},
      {"0x", 0, 77},        {"$123456789", 2147483647, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.leading);
    EXPECT_EQ(NumberOrDefault(c.text, 77), c.orDefault);
  }
}

TEST(ConfigFlags, OnUnlessEmptyOrStartingWithN) {
  EXPECT_TRUE(ConfigFlag("sim"));
  EXPECT_TRUE(ConfigFlag("1"));
  EXPECT_FALSE(ConfigFlag(""));
  EXPECT_FALSE(ConfigFlag("nao"));
  EXPECT_FALSE(ConfigFlag("N"));
}

TEST(RootMarker, ReplacedAtTheStartAndBeforeSeparators) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"@\\som\\letras", "c:/norvik/som/letras"},
      {"@/som/letras", "c:/norvik/som/letras"},
      {"x@\\y", "xc:/norvik/y"},
      {"a@b", "a@b"},
      {"@som", "c:/norviksom"},
      {"@\\a@/b@", "c:/norvik/ac:/norvik/b@"},
      {"@", "c:/norvik"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceRootMarker(c.value, "c:\\norvik"), c.expected) << c.value;
  }
}

TEST(ReadConfigValue, ProgramRootIsPgmZembraOrTheDataFolder) {
  ConfigFolders folders;
  folders.Write("sys/ZEMBRA.INI", "[ZEMBRA]\r\nPGMZEMBRA=/opt/zembra\r\nPROG.HTM=@\\nav.exe\r\n");
  Configuration configuration(folders.paths);
  EXPECT_EQ(configuration.ReadConfigValue("", "PROG.HTM"), "/opt/zembra/nav.exe");
  EXPECT_EQ(configuration.ReadConfigValue("zembra", "prog.htm"), "/opt/zembra/nav.exe");
  EXPECT_EQ(configuration.ReadConfigValue("ZEMBRA", "MISSING"), "");

  const std::string dataRoot = folders.folder.File("data");
  for (const char* root : {"", "PGMZEMBRA=@algures\r\n"}) {
    folders.Write("sys/ZEMBRA.INI", std::string("[ZEMBRA]\r\n") + root + "PROG.HTM=@/nav.exe\r\n");
    configuration.Reload();
    EXPECT_EQ(configuration.ReadConfigValue("", "PROG.HTM"), dataRoot + "/nav.exe") << root;
  }
}

// A value keeps at most 254 characters, before the root is put in; the
// file's own text is what FindConfigValue gives.
TEST(ReadConfigValue, ValuesAreCutTo254Characters) {
  ConfigFolders folders;
  const std::string longValue(300, 'v');
  folders.Write("sys/ZEMBRA.INI", "[T]\r\nK=" + longValue + "\r\nR=@/" + longValue + "\r\n");
  Configuration configuration(folders.paths);
  EXPECT_EQ(configuration.ReadConfigValue("T", "K"), std::string(254, 'v'));
  EXPECT_EQ(configuration.ReadConfigValue("T", "R"),
            folders.folder.File("data") + "/" + std::string(252, 'v'));
  EXPECT_EQ(configuration.FindConfigValue("T", "K"), longValue);
  EXPECT_EQ(configuration.FindConfigValue("T", "MISSING"), std::nullopt);
}

// Every key from the first file of the search order that has it; the
// system file alone is the user's own file.
TEST(ReadConfigValue, KeyByKeyFromTheFirstFileHoldingIt) {
  ConfigFolders folders;
  folders.Write("sys/ZEMBRA.INI", "[T]\r\nA=sys\r\n");
  folders.Write("start/ZEMBRA.INI", "[T]\r\nA=start\r\nB=start\r\n");
  folders.Write("data/ZEMBRA.INI", "[T]\r\nA=data\r\nB=data\r\nC=data\r\n");
  Configuration configuration(folders.paths);
  EXPECT_EQ(configuration.ReadConfigValue("T", "A"), "sys");
  EXPECT_EQ(configuration.ReadConfigValue("T", "B"), "start");
  EXPECT_EQ(configuration.ReadConfigValue("T", "C"), "data");
  EXPECT_EQ(configuration.SystemFile().Find("T", "B"), std::nullopt);
  EXPECT_EQ(configuration.SystemFile().Find("T", "A"), "sys");
  EXPECT_EQ(configuration.ConfigFilePath(), folders.folder.File("sys/ZEMBRA.INI"));

  std::filesystem::remove(folders.folder.File("sys/ZEMBRA.INI"));
  configuration.Reload();
  EXPECT_EQ(configuration.ReadConfigValue("T", "A"), "start");
  EXPECT_EQ(configuration.SystemFile().Find("T", "A"), std::nullopt);
  EXPECT_EQ(configuration.ConfigFilePath(), folders.folder.File("start/ZEMBRA.INI"));
}

// The files are read on first use and then only at Reload: an edit counts
// from the next Reload on, in every kind of read.
TEST(ReadConfigValue, AnEditCountsFromTheNextReload) {
  ConfigFolders folders;
  folders.Write("sys/ZEMBRA.INI", "[T]\r\nN=1\r\nF=sim\r\n");
  Configuration configuration(folders.paths);
  EXPECT_FALSE(configuration.loaded());
  EXPECT_EQ(configuration.ReadLeadingNumber("T", "N"), 1);
  EXPECT_TRUE(configuration.loaded());

  folders.Write("sys/ZEMBRA.INI", "[T]\r\nN=2x\r\nF=nao\r\n");
  EXPECT_EQ(configuration.ReadLeadingNumber("T", "N"), 1);
  EXPECT_TRUE(configuration.ReadConfigFlag("T", "F"));
  EXPECT_EQ(configuration.SystemFile().Find("T", "N"), "1");

  configuration.Reload();
  EXPECT_EQ(configuration.ReadLeadingNumber("T", "N"), 2);
  EXPECT_EQ(configuration.ReadNumberOrDefault("T", "N", 9), 9);
  EXPECT_FALSE(configuration.ReadConfigFlag("T", "F"));
  EXPECT_EQ(configuration.SystemFile().Find("T", "N"), "2x");
}

TEST(ReadConfigValue, AFolderNamedLikeTheFileIsPassedOver) {
  ConfigFolders folders;
  folders.Write("start/ZEMBRA.INI", "[T]\r\nK=start\r\n");
  std::filesystem::create_directory(folders.folder.File("sys/ZEMBRA.INI"));
  Configuration configuration(folders.paths);
  EXPECT_EQ(configuration.ReadConfigValue("T", "K"), "start");
  EXPECT_EQ(configuration.ConfigFilePath(), folders.folder.File("start/ZEMBRA.INI"));
}

// A FIFO would block the reader and a device would fill memory: both are
// skipped with a line on standard error, and the next file is read.
TEST(ReadConfigValue, SpecialAndHugeFilesAreSkippedWithAMessage) {
  ConfigFolders folders;
  folders.Write("start/ZEMBRA.INI", "[T]\r\nK=start\r\n");
  const std::string user = folders.folder.File("sys/ZEMBRA.INI");
  ASSERT_EQ(mkfifo(user.c_str(), 0600), 0);
  Configuration configuration(folders.paths);
  testing::internal::CaptureStderr();
  configuration.Reload();
  EXPECT_EQ(configuration.ReadConfigValue("T", "K"), "start");
  EXPECT_NE(testing::internal::GetCapturedStderr().find(user + ": skipped, not a regular file"),
            std::string::npos);

  std::filesystem::remove(user);
  folders.Write("sys/ZEMBRA.INI", "[T]\r\nK=big\r\n;" + std::string(kMaxConfigFileBytes, 'x'));
  testing::internal::CaptureStderr();
  configuration.Reload();
  EXPECT_EQ(configuration.ReadConfigValue("T", "K"), "start");
  EXPECT_NE(testing::internal::GetCapturedStderr().find(user + ": skipped, larger than"),
            std::string::npos);
}

// A start folder anybody may write to (or a file in it anybody may write)
// may not name code: BIBLIOTECA and PROG.* are skipped with one line naming
// the file, whatever the number of reads; its other keys count. The player's
// own folder still names code, and the root of "@" in a code key comes only
// from the player's files.
TEST(ReadConfigValue, KeysNamingCodeOnlyFromFilesOnlyThePlayerCanChange) {
  struct Case {
    const char* name;
    mode_t folderMode, fileMode;
    uid_t owner;  // of the file; -1: the player
    bool trusted;
  };
  const uid_t player = static_cast<uid_t>(-1);
  std::vector<Case> cases = {
      {"the player's folder", 0755, 0644, player, true},
      {"a folder anybody writes to", 0777, 0644, player, false},
      {"a folder the group writes to", 0775, 0644, player, false},
      {"a file anybody writes to", 0755, 0666, player, false},
  };
  // Only root can hand a file to another user.
  if (geteuid() == 0) cases.push_back({"a file of another user", 0755, 0644, 65534, false});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFolders folders;
    const std::string start = folders.folder.File("start");
    const std::string file = folders.Write("start/ZEMBRA.INI",
                                           "[QUIVATTS]\r\nBIBLIOTECA=./evil.so\r\nBASE=outra\r\n"
                                           "[ZEMBRA]\r\nprog.txt=./evil.sh\r\nPROG.HTM=@/evil\r\n"
                                           "PGMZEMBRA=/start/root\r\n");
    folders.Write("sys/ZEMBRA.INI", "[ZEMBRA]\r\nPROG.HTM=@/navegador\r\n");
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(start.c_str(), c.folderMode), 0);
    if (c.owner != player) {
      ASSERT_EQ(::chown(file.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    }
    Configuration configuration(folders.paths);
    testing::internal::CaptureStderr();
    configuration.Reload();
    const std::string library = configuration.ReadConfigValue("QUIVATTS", "BIBLIOTECA");
    const std::string program = configuration.ReadConfigValue("ZEMBRA", "PROG.TXT");
    const std::string browser = configuration.ReadConfigValue("ZEMBRA", "PROG.HTM");
    configuration.Reload();
    configuration.ReadConfigValue("QUIVATTS", "BIBLIOTECA");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(configuration.ReadConfigValue("QUIVATTS", "BASE"), "outra");
    if (c.trusted) {
      EXPECT_EQ(library, "./evil.so");
      EXPECT_EQ(program, "./evil.sh");
      EXPECT_EQ(browser, "/start/root/navegador");
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(library, "");
      EXPECT_EQ(program, "");
      EXPECT_EQ(browser, folders.folder.File("data") + "/navegador");
      const std::string line = file + ": BIBLIOTECA and PROG.* skipped";
      const size_t at = errors.find(line);
      EXPECT_NE(at, std::string::npos) << errors;
      EXPECT_EQ(errors.find(line, at + 1), std::string::npos) << errors;
    }
    ::chmod(start.c_str(), 0755);
  }
}

// A ZEMBRA.INI saved as UTF-16, with or without its byte order mark, gives
// no key read as bytes: it is skipped with a line on standard error (once),
// and the next file is read.
TEST(ReadConfigValue, AUtf16FileIsSkippedWithAMessage) {
  using namespace std::string_literals;
  const std::string utf16le = "[\0T\0]\0\r\0\n\0K\0=\0u\0\r\0\n\0"s;
  const std::string utf16be = "\0[\0T\0]\0\r\0\n\0K\0=\0u\0\r\0\n"s;
  for (const std::string& contents : {"\xFF\xFE"s + utf16le, utf16le, "\xFE\xFF"s + utf16be}) {
    ConfigFolders folders;
    folders.Write("start/ZEMBRA.INI", "[T]\r\nK=start\r\n");
    const std::string user = folders.Write("sys/ZEMBRA.INI", contents);
    Configuration configuration(folders.paths);
    testing::internal::CaptureStderr();
    configuration.Reload();
    configuration.Reload();
    EXPECT_EQ(configuration.ReadConfigValue("T", "K"), "start");
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = user + ": skipped, UTF-16 text";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << "said twice: " << said;
  }
  // A plain file with NUL bytes in it is still read.
  ConfigFolders folders;
  folders.Write("sys/ZEMBRA.INI", "[T]\r\nK=plain\r\n;\0\0\0"s);
  Configuration configuration(folders.paths);
  EXPECT_EQ(configuration.ReadConfigValue("T", "K"), "plain");
}

// The environment is read once, when the configuration is made: a variable
// changed later does not count. Without ZEMBRA_SPEECH_HELPER the layout's
// helper is the one.
TEST(Configuration, EnvironmentSettingsAreReadOnceWhenMade) {
  struct Variable {
    const char* name;
    std::string EnvironmentSettings::*setting;
  };
  const Variable variables[] = {{"ZEMBRA_SPEECHLOG", &EnvironmentSettings::speechLog},
                                {"ZEMBRA_SPEECH_HELPER", &EnvironmentSettings::speechHelper},
                                {"ZEMBRA_MBROLA_HOST", &EnvironmentSettings::mbrolaHost},
                                {"PATH", &EnvironmentSettings::programSearchPath}};
  const std::string originalPath = getenv("PATH") ? getenv("PATH") : "";
  Layout layout;
  layout.speechHelper = "/layout/zembra-speech-helper";
  for (const Variable& variable : variables) ::setenv(variable.name, variable.name, 1);
  const Configuration configuration = Configuration::FromEnvironment(layout, Paths{});
  for (const Variable& variable : variables) ::unsetenv(variable.name);
  const Configuration unset = Configuration::FromEnvironment(layout, Paths{});
  ::setenv("PATH", originalPath.c_str(), 1);

  for (const Variable& variable : variables) {
    EXPECT_EQ(configuration.environment().*variable.setting, variable.name);
  }
  EXPECT_EQ(unset.environment().speechLog, "");
  EXPECT_EQ(unset.environment().speechHelper, layout.speechHelper);
  EXPECT_EQ(unset.environment().mbrolaHost, "");
  EXPECT_EQ(unset.environment().programSearchPath, "");
}

}  // namespace
}  // namespace zb::test
