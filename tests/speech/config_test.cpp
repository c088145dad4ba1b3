// ZEMBRA.INI: where it is found, the root marker, the key rules, and what
// speech start-up does with them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/program_exit.h"
#include "speech/config_value.h"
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
    EXPECT_EQ(rig.frontEnd.ReadConfigValue("", "PROG.HTM"), dataRoot + "/nav.exe") << root;
  }
}

TEST(ReadConfigValue, SystemFolderThenStartFolderThenShippedDefault) {
  SpeechData data;
  HeadlessPlatform platform;
  Console console(platform, data.paths);
  WaveOut waveOut(platform, console);
  SoundImages sounds(console, waveOut);
  RandomGenerator random;
  DiphoneVoice voice(sounds, random, data.paths);
  NumberSpeaker numbers(sounds, voice.voiceLettersFolder, platform.clock());
  SpeechFrontEnd frontEnd(platform, console, waveOut, sounds, voice.letterRules(), voice, numbers,
                          random, data.paths);
  data.WriteFile("data/ZEMBRA.INI", "[T]\r\nK=shipped\r\n");
  data.WriteFile("start/ZEMBRA.INI", "[T]\r\nK=start\r\n");
  data.WriteSystemIni("[T]\r\nK=system\r\n");
  EXPECT_EQ(frontEnd.ReadConfigValue("T", "K"), "system");
  std::filesystem::remove(data.root + "sys/ZEMBRA.INI");
  EXPECT_EQ(frontEnd.ReadConfigValue("T", "K"), "start");
  std::filesystem::remove(data.root + "start/ZEMBRA.INI");
  EXPECT_EQ(frontEnd.ReadConfigValue("T", "K"), "shipped");
  // A folder of that name is not a configuration file.
  std::filesystem::create_directory(data.root + "sys/ZEMBRA.INI");
  EXPECT_EQ(frontEnd.ReadConfigValue("T", "K"), "shipped");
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
    EXPECT_EQ(rig.frontEnd.speed, c.expected);
  }
}

TEST(LoadVoiceSettings, ReadsTheKeysOfOneSpeed) {
  SpeechRig rig(
      "[SINTETIZADOR]\r\nDIFONES2=ABCDEFGHIJ\r\nCORTEFON2=300x\r\nSOBRAFON2=50\r\nINTERPAL2=2y\r\n"
      "CORTAFALA2=Sim\r\nRAPIDINHO2=nao\r\nPAUSAPONTO2=0\r\nPAUSAVIRG2=abc\r\n");
  rig.frontEnd.LoadVoiceSettings(2);
  EXPECT_EQ(rig.voice.databaseName, "ABCDEFGH");
  EXPECT_EQ(rig.voice.cutSamples, 300);
  EXPECT_EQ(rig.voice.minimumKept, 50);
  EXPECT_EQ(rig.voice.wordPause, 0);
  EXPECT_TRUE(rig.waveOut.playbackOptions().cutPeriods);
  EXPECT_FALSE(rig.waveOut.playbackOptions().fastPlayback);
  EXPECT_EQ(rig.frontEnd.pausePeriod, 0);
  EXPECT_EQ(rig.frontEnd.pauseComma, 150);
  EXPECT_EQ(rig.frontEnd.pauseColon, 200);

  rig.frontEnd.LoadVoiceSettings(1);  // nothing configured for speed 1
  EXPECT_EQ(rig.voice.databaseName, "");
  EXPECT_EQ(rig.frontEnd.pauseComma, 150);
  EXPECT_EQ(rig.frontEnd.pausePeriod, 250);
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
  EXPECT_EQ(rig.sounds.soundFolder, "/sons/extra/");
  EXPECT_EQ(rig.sounds.lettersFolder, rig.data.root + "letras/");
  EXPECT_EQ(rig.voice.voiceLettersFolder, rig.data.root + "letras/");
  EXPECT_TRUE(rig.voice.IsOpen());
}

// The voice cannot open: two plain lines, a line read, then the end.
TEST(StartSpeech, VoiceFailureShowsTwoLinesAndEnds) {
  SpeechRig rig("DIFONES3=NADA\r\n");
  rig.platform.ScriptKey(vk::Return);
  rig.console.ClearScreen();
  EXPECT_THROW(rig.frontEnd.StartSpeech(3, ""), ProgramExit);
  // The console is closed by now; what it showed is in the drawing record.
  std::string drawn;
  for (const DrawnRun& run : rig.platform.drawnRuns()) drawn += run.text;
  EXPECT_NE(drawn.find(Cp("Erro de inicialização: 1")), std::string::npos);
  EXPECT_NE(drawn.find("Banco de dados de voz: NADA"), std::string::npos);
  EXPECT_TRUE(rig.platform.headlessAudio().pieces().empty());
}

TEST(ShutDownSpeech, ClosesTheVoiceAndTheEngine) {
  SpeechRig rig("[TRADUTOR]\r\nSAPI=s\r\n[SERVFALA]\r\nTIPOSAPI=3\r\n");
  int shutdowns = 0;
  rig.frontEnd.engine.start = [](const EngineSettings&) { return true; };
  rig.frontEnd.engine.shutdown = [&] { ++shutdowns; };
  rig.frontEnd.StartSpeech(0, "");
  EXPECT_EQ(rig.frontEnd.engineKind, 3);
  rig.frontEnd.ShutDownSpeech();
  EXPECT_EQ(shutdowns, 1);
  EXPECT_FALSE(rig.frontEnd.engineInUse);
  EXPECT_FALSE(rig.voice.IsOpen());
}

}  // namespace
}  // namespace zb::test
