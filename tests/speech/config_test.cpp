// ZEMBRA.INI: where it is found, the root marker, the key rules, and what
// speech start-up does with them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_contents.h"

#include "platform/program_exit.h"
#include "speech/config_value.h"
#include "tests/speech/fake_speech_engine.h"
#include "tests/speech/speech_rig.h"

namespace zb::test {
namespace {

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
  SpeechRig rig("[ZEMBRA]\r\nPGMZEMBRA=/opt/zembra\r\nPROG.HTM=@\\nav.exe\r\n");
  EXPECT_EQ(rig.frontEnd.ReadConfigValue("", "PROG.HTM"), "/opt/zembra/nav.exe");
  EXPECT_EQ(rig.frontEnd.ReadConfigValue("zembra", "prog.htm"), "/opt/zembra/nav.exe");
  EXPECT_EQ(rig.frontEnd.ReadConfigValue("ZEMBRA", "MISSING"), "");

  const std::string dataRoot = rig.data.root + "data";
  for (const char* root : {"", "PGMZEMBRA=@algures\r\n"}) {
    rig.data.WriteSystemIni(std::string("[ZEMBRA]\r\n") + root + "PROG.HTM=@/nav.exe\r\n");
    rig.frontEnd.ReloadConfig();
    EXPECT_EQ(rig.frontEnd.ReadConfigValue("", "PROG.HTM"), dataRoot + "/nav.exe") << root;
  }
}

// The configuration files a user really has: each layout opens the voice,
// and every key comes from the first file of the search order holding it.
struct LayoutCase {
  const char* name;
  std::string system;  // the user's file; empty: none
  std::string start;   // the start folder's file; empty: none
  bool shipped;        // the default file in the data folder is there
  const char* database;
  int32_t pauseComma;
  int32_t pausePeriod;
};

std::string ExampleFile() {
  return ReadWholeFile(ZB_SOURCE_DIR "/ZEMBRA.INI.example", kMaxConfigFileBytes).value_or("");
}

TEST(ReadConfigValue, UserFilesOverTheShippedDefaultKeyByKey) {
  const std::string shipped =
      "[SINTETIZADOR]\r\nDIFONES3=TESTE\r\nPAUSAVIRG3=120\r\nPAUSAPONTO3=300\r\n";
  const LayoutCase cases[] = {
      {"only the user's file", "[SINTETIZADOR]\nDIFONES3=TESTE\nPAUSAVIRG3=77\n", "", false, "TESTE",
       77, 250},
      {"user's file with one key", "[VIDEO]\r\nCORFUNDO=1\r\n", "", true, "TESTE", 120, 300},
      {"user's file with one link key", "[ZEMBRA]\r\nPROG.HTM=xdg-open\r\n", "", true, "TESTE", 120, 300},
      {"the example copied", ExampleFile(), "", true, "TESTE", 120, 300},
      {"byte order mark", "\xEF\xBB\xBF[SINTETIZADOR]\r\nPAUSAVIRG3=77\r\n", "", true, "TESTE", 77, 300},
      {"start folder under system folder", "[SINTETIZADOR]\r\nPAUSAVIRG3=77\r\n",
       "[SINTETIZADOR]\r\nPAUSAVIRG3=66\r\nPAUSAPONTO3=55\r\n", true, "TESTE", 77, 55},
      {"start folder alone", "", "[SINTETIZADOR]\r\nPAUSAPONTO3=55\r\n", true, "TESTE", 120, 55},
  };
  ASSERT_NE(ExampleFile(), "");
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechRig rig;
    // The voice's data where a fresh install has it: under the data folder.
    std::filesystem::create_directories(rig.data.root + "data/som");
    std::filesystem::create_directory_symlink(rig.data.root + "difones",
                                              rig.data.root + "data/som/difones");
    std::filesystem::create_directory_symlink(rig.data.root + "letras",
                                              rig.data.root + "data/som/letras");
    if (c.shipped) rig.data.WriteFile("data/ZEMBRA.INI", shipped);
    std::filesystem::remove(rig.data.root + "sys/ZEMBRA.INI");
    if (!c.system.empty()) rig.data.WriteFile("sys/ZEMBRA.INI", c.system);
    if (!c.start.empty()) rig.data.WriteFile("start/ZEMBRA.INI", c.start);

    rig.frontEnd.StartSpeech(3, "");
    EXPECT_TRUE(rig.voice.IsOpen());
    EXPECT_EQ(rig.voice.databaseName(), c.database);
    EXPECT_EQ(rig.frontEnd.pauseComma(), c.pauseComma);
    EXPECT_EQ(rig.frontEnd.pausePeriod(), c.pausePeriod);
  }
}

TEST(ReadConfigValue, AFolderNamedLikeTheFileIsPassedOver) {
  SpeechRig rig;
  rig.data.WriteFile("start/ZEMBRA.INI", "[T]\r\nK=start\r\n");
  std::filesystem::remove(rig.data.root + "sys/ZEMBRA.INI");
  std::filesystem::create_directory(rig.data.root + "sys/ZEMBRA.INI");
  rig.frontEnd.ReloadConfig();
  EXPECT_EQ(rig.frontEnd.ReadConfigValue("T", "K"), "start");
}

// A FIFO would block the reader and a device would fill memory: both are
// skipped with a line on standard error, and the next file is read.
TEST(ReadConfigValue, SpecialAndHugeFilesAreSkippedWithAMessage) {
  SpeechRig rig;
  rig.data.WriteFile("start/ZEMBRA.INI", "[T]\r\nK=start\r\n");
  const std::string user = rig.data.root + "sys/ZEMBRA.INI";
  std::filesystem::remove(user);
  ASSERT_EQ(mkfifo(user.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  rig.frontEnd.ReloadConfig();
  EXPECT_EQ(rig.frontEnd.ReadConfigValue("T", "K"), "start");
  EXPECT_NE(testing::internal::GetCapturedStderr().find(user + ": skipped, not a regular file"),
            std::string::npos);

  std::filesystem::remove(user);
  rig.data.WriteFile("sys/ZEMBRA.INI", "[T]\r\nK=big\r\n;" + std::string(kMaxConfigFileBytes, 'x'));
  testing::internal::CaptureStderr();
  rig.frontEnd.ReloadConfig();
  EXPECT_EQ(rig.frontEnd.ReadConfigValue("T", "K"), "start");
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
    SpeechRig rig;
    const std::string start = rig.data.root + "start";
    const std::string file = start + "/ZEMBRA.INI";
    rig.data.WriteFile("start/ZEMBRA.INI",
                       "[QUIVATTS]\r\nBIBLIOTECA=./evil.so\r\nBASE=outra\r\n"
                       "[ZEMBRA]\r\nprog.txt=./evil.sh\r\nPROG.HTM=@/evil\r\n"
                       "PGMZEMBRA=/start/root\r\n");
    rig.data.WriteSystemIni("[ZEMBRA]\r\nPROG.HTM=@/navegador\r\n");
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(start.c_str(), c.folderMode), 0);
    if (c.owner != player) {
      ASSERT_EQ(::chown(file.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    }
    testing::internal::CaptureStderr();
    rig.frontEnd.ReloadConfig();
    const std::string library = rig.frontEnd.ReadConfigValue("QUIVATTS", "BIBLIOTECA");
    const std::string program = rig.frontEnd.ReadConfigValue("ZEMBRA", "PROG.TXT");
    const std::string browser = rig.frontEnd.ReadConfigValue("ZEMBRA", "PROG.HTM");
    rig.frontEnd.ReloadConfig();
    rig.frontEnd.ReadConfigValue("QUIVATTS", "BIBLIOTECA");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig.frontEnd.ReadConfigValue("QUIVATTS", "BASE"), "outra");
    if (c.trusted) {
      EXPECT_EQ(library, "./evil.so");
      EXPECT_EQ(program, "./evil.sh");
      EXPECT_EQ(browser, "/start/root/navegador");
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(library, "");
      EXPECT_EQ(program, "");
      EXPECT_EQ(browser, rig.data.root + "data/navegador");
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
    SpeechRig rig;
    rig.data.WriteFile("start/ZEMBRA.INI", "[T]\r\nK=start\r\n");
    const std::string user = rig.data.root + "sys/ZEMBRA.INI";
    rig.data.WriteFile("sys/ZEMBRA.INI", contents);
    testing::internal::CaptureStderr();
    rig.frontEnd.ReloadConfig();
    rig.frontEnd.ReloadConfig();
    EXPECT_EQ(rig.frontEnd.ReadConfigValue("T", "K"), "start");
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = user + ": skipped, UTF-16 text";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << "said twice: " << said;
  }
  // A plain file with NUL bytes in it is still read.
  SpeechRig rig;
  rig.data.WriteFile("sys/ZEMBRA.INI", "[T]\r\nK=plain\r\n;\0\0\0"s);
  rig.frontEnd.ReloadConfig();
  EXPECT_EQ(rig.frontEnd.ReadConfigValue("T", "K"), "plain");
}

struct SpeedCase {
  const char* ini;
  int32_t requested;
  int32_t expected;
};

TEST(StartSpeech, ChoosesTheSpeed) {
  const SpeedCase cases[] = {
      {"[TRADUTOR]\r\nVELOCIDADE=9\r\n", 0, 3}, {"", 0, 3},
      {"[TRADUTOR]\r\nVELOCIDADE=5\r\n", 0, 5}, {"[TRADUTOR]\r\nVELOCIDADE=2\r\n", 4, 4},
      {"[TRADUTOR]\r\nVELOCIDADE=4x\r\n", -1, 4}, {"", 7, 3},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.ini);
    SpeechRig rig(c.ini);
    rig.frontEnd.StartSpeech(c.requested, "");
    EXPECT_EQ(rig.frontEnd.speed(), c.expected);
  }
}

TEST(LoadVoiceSettings, ReadsTheKeysOfOneSpeed) {
  SpeechRig rig(
      "[SINTETIZADOR]\r\nDIFONES2=ABCDEFGHIJ\r\nCORTEFON2=300x\r\nSOBRAFON2=50\r\nINTERPAL2=2y\r\n"
      "CORTAFALA2=Sim\r\nRAPIDINHO2=nao\r\nPAUSAPONTO2=0\r\nPAUSAVIRG2=abc\r\n");
  rig.frontEnd.LoadVoiceSettings(2);
  EXPECT_EQ(rig.voice.databaseName(), "ABCDEFGH");
  EXPECT_EQ(rig.voice.cutSamples(), 300);
  EXPECT_EQ(rig.voice.minimumKept(), 50);
  EXPECT_EQ(rig.voice.wordPause(), 0);
  EXPECT_TRUE(rig.waveOut.playbackOptions().cutPeriods);
  EXPECT_FALSE(rig.waveOut.playbackOptions().fastPlayback);
  EXPECT_EQ(rig.frontEnd.pausePeriod(), 0);
  EXPECT_EQ(rig.frontEnd.pauseComma(), 150);
  EXPECT_EQ(rig.frontEnd.pauseColon(), 200);

  rig.frontEnd.LoadVoiceSettings(1);  // nothing configured for speed 1
  EXPECT_EQ(rig.voice.databaseName(), "");
  EXPECT_EQ(rig.frontEnd.pauseComma(), 150);
  EXPECT_EQ(rig.frontEnd.pausePeriod(), 250);
}

// Pauses are kept between 0 and 10 seconds, so no value stalls a line.
TEST(LoadVoiceSettings, PausesAreCapped) {
  SpeechRig rig(
      "[SINTETIZADOR]\r\nINTERPAL3=2147483647\r\nPAUSAPONTO3=2147483647\r\n"
      "PAUSAVIRG3=-5\r\nPAUSADOISPONTOS3=$FFFFFFFF\r\n");
  rig.frontEnd.LoadVoiceSettings(3);
  EXPECT_EQ(rig.voice.wordPause(), 110250);
  EXPECT_EQ(rig.frontEnd.pausePeriod(), 10000);
  EXPECT_EQ(rig.frontEnd.pauseComma(), 0);
  EXPECT_EQ(rig.frontEnd.pauseColon(), 0);
}

TEST(ReadEngineSettings, EngineRateAboveTenOnlyForKindFour) {
  for (int32_t kind : {4, 0, 5}) {
    SpeechRig rig("[SERVFALA]\r\nVELOCIDADE=15\r\nVOZ=2\r\nTOM=-3\r\nTIPOSAPI=" +
                  std::to_string(kind) + "\r\n");
    EngineSettings settings = rig.frontEnd.ReadEngineSettings();
    EXPECT_EQ(settings.rate, kind == 4 ? 15 : 0) << kind;
    EXPECT_EQ(settings.voice, 2);
    EXPECT_EQ(settings.pitch, -3);
    EXPECT_FALSE(settings.useEngine);
  }
}

TEST(StartSpeech, SetsTheSoundFolders) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "/sons\\extra");
  EXPECT_EQ(rig.sounds.soundFolder(), "/sons/extra/");
  EXPECT_EQ(rig.sounds.lettersFolder(), rig.data.root + "letras/");
  EXPECT_EQ(rig.voice.voiceLettersFolder(), rig.data.root + "letras/");
  EXPECT_TRUE(rig.voice.IsOpen());
}

// The voice cannot open: two plain lines, a line read, then the end with a
// failure status; the lines also go to standard error.
TEST(StartSpeech, VoiceFailureShowsTwoLinesAndEnds) {
  SpeechRig rig("DIFONES3=NADA\r\n");
  rig.platform.ScriptKey(vk::Return);
  rig.console.ClearScreen();
  testing::internal::CaptureStderr();
  int exitCode = 0;
  try {
    rig.frontEnd.StartSpeech(3, "");
  } catch (const ProgramExit& exit) {
    exitCode = exit.code;
  }
  EXPECT_NE(exitCode, 0);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Erro de inicialização: 1\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Banco de dados de voz: NADA\n"), std::string::npos) << errors;
  // The console is closed by now; what it showed is in the drawing record.
  std::string drawn;
  for (const DrawnRun& run : rig.platform.drawnRuns()) drawn += run.text;
  EXPECT_NE(drawn.find(Cp("Erro de inicialização: 1")), std::string::npos);
  EXPECT_NE(drawn.find("Banco de dados de voz: NADA"), std::string::npos);
  EXPECT_TRUE(rig.platform.headlessAudio().pieces().empty());
}

TEST(ShutDownSpeech, ClosesTheVoiceAndTheEngine) {
  SpeechRig rig("[TRADUTOR]\r\nSAPI=s\r\n[SERVFALA]\r\nTIPOSAPI=3\r\n");
  FakeSpeechEngine engine;
  rig.frontEnd.SetEngine(&engine);
  rig.frontEnd.StartSpeech(0, "");
  EXPECT_EQ(rig.frontEnd.engineKind(), 3);
  rig.frontEnd.ShutDownSpeech();
  EXPECT_EQ(engine.shutdowns, 1);
  EXPECT_FALSE(rig.frontEnd.engineInUse());
  EXPECT_FALSE(rig.voice.IsOpen());
}

}  // namespace
}  // namespace zb::test
