// What speech start-up does with ZEMBRA.INI: the files a user really has,
// the speed, the voice's keys, the engine keys, the sound folders. The
// files and the value rules themselves are tested with the configuration.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_contents.h"
#include "platform/program_exit.h"
#include "platform/config_value.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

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
  // The first row has no shipped file, so its period pause is the built-in 250. With files in both
  // the system and the start folder, the comma pause 77 comes from the first and the period pause
  // 55 from the second, since only the user's missing keys are looked for further on.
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
  // ExampleFile turns a read failure into an empty text, which the loop would take for a row
  // without a user's file.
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
    // The system folder must start without a file, or the row with only a start folder would still
    // read one there.
    std::filesystem::remove(rig.data.root + "sys/ZEMBRA.INI");
    if (!c.system.empty()) rig.data.WriteFile("sys/ZEMBRA.INI", c.system);
    if (!c.start.empty()) rig.data.WriteFile("start/ZEMBRA.INI", c.start);

    // Speed 3 selects the keys that end in 3. The files have to be in place before this call, as
    // no ReloadConfig follows the writes.
    rig.frontEnd.StartSpeech(3, "");
    EXPECT_TRUE(rig.voice.IsOpen());
    EXPECT_EQ(rig.voice.databaseName(), c.database);
    EXPECT_EQ(rig.frontEnd.pauseComma(), c.pauseComma);
    EXPECT_EQ(rig.frontEnd.pausePeriod(), c.pausePeriod);
  }
}

struct SpeedCase {
  const char* ini;
  int32_t requested;
  int32_t expected;
};

// A request of 4 wins over the file's 2, while 0 and -1 leave the choice to VELOCIDADE. A
// configured 9, or no key at all, ends in speed 3. The number at the start of the value is enough,
// so "4x" gives 4.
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

// The first start of speech uses the files as the program's start-up read
// them (once for every module); each later start, at a change of speed,
// reads them again, so an edit made during a game counts there.
TEST(StartSpeech, ReadsTheFilesAgainAtEachLaterStart) {
  SpeechRig rig("[SINTETIZADOR]\r\nPAUSAVIRG3=77\r\n");
  EXPECT_EQ(rig.configuration.ReadLeadingNumber("SINTETIZADOR", "PAUSAVIRG3"), 77);
  rig.data.WriteSystemIni("[SINTETIZADOR]\r\nPAUSAVIRG3=66\r\n");
  rig.frontEnd.StartSpeech(3, "");
  EXPECT_EQ(rig.frontEnd.pauseComma(), 77);

  rig.data.WriteSystemIni("[SINTETIZADOR]\r\nPAUSAVIRG3=55\r\n");
  rig.frontEnd.ShutDownSpeech();
  rig.frontEnd.StartSpeech(3, "");
  EXPECT_EQ(rig.frontEnd.pauseComma(), 55);
  EXPECT_EQ(rig.configuration.ReadLeadingNumber("SINTETIZADOR", "PAUSAVIRG3"), 55);
}

TEST(LoadVoiceSettings, ReadsTheKeysOfOneSpeed) {
  SpeechRig rig(
      "[SINTETIZADOR]\r\nDIFONES2=ABCDEFGHIJ\r\nCORTEFON2=300x\r\nSOBRAFON2=50\r\nINTERPAL2=2y\r\n"
      "CORTAFALA2=Sim\r\nRAPIDINHO2=nao\r\nPAUSAPONTO2=0\r\nPAUSAVIRG2=abc\r\n");
  rig.frontEnd.LoadVoiceSettings(2);
  // The database name is cut to eight characters.
  EXPECT_EQ(rig.voice.databaseName(), "ABCDEFGH");
  // The cut takes the number at the start of "300x", but the word pause below needs a clean
  // number, so "2y" falls back to 0.
  EXPECT_EQ(rig.voice.cutSamples(), 300);
  EXPECT_EQ(rig.voice.minimumKept(), 50);
  EXPECT_EQ(rig.voice.wordPause(), 0);
  EXPECT_TRUE(rig.waveOut.playbackOptions().cutPeriods);
  EXPECT_FALSE(rig.waveOut.playbackOptions().fastPlayback);
  // A configured 0 is a real value and is kept. Only the unreadable "abc" and the absent colon key
  // get their defaults, 150 and 200.
  EXPECT_EQ(rig.frontEnd.pausePeriod(), 0);
  EXPECT_EQ(rig.frontEnd.pauseComma(), 150);
  EXPECT_EQ(rig.frontEnd.pauseColon(), 200);

  rig.frontEnd.LoadVoiceSettings(1);  // nothing configured for speed 1
  // Loading another speed replaces all these settings, so the name and the period pause of speed 2
  // must be gone.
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
  // The word pause is counted in samples: 10 seconds at 11025 samples per second make 110250. The
  // other pauses are in milliseconds, so their limit is 10000.
  EXPECT_EQ(rig.voice.wordPause(), 110250);
  EXPECT_EQ(rig.frontEnd.pausePeriod(), 10000);
  EXPECT_EQ(rig.frontEnd.pauseComma(), 0);
  // $FFFFFFFF is read as -1 and therefore raised to 0.
  EXPECT_EQ(rig.frontEnd.pauseColon(), 0);
}

TEST(ReadEngineSettings, EngineRateAboveTenOnlyForKindFour) {
  for (int32_t kind : {4, 0, 5}) {
    SpeechRig rig("[SERVFALA]\r\nVELOCIDADE=15\r\nVOZ=2\r\nTOM=-3\r\nTIPOSAPI=" +
                  std::to_string(kind) + "\r\n");
    EngineSettings settings = rig.frontEnd.ReadEngineSettings();
    // For the other kinds a rate above ten is dropped to 0, not lowered to ten.
    EXPECT_EQ(settings.rate, kind == 4 ? 15 : 0) << kind;
    EXPECT_EQ(settings.voice, 2);
    // The pitch may be negative, and TIPOSAPI alone does not switch the engine on.
    EXPECT_EQ(settings.pitch, -3);
    EXPECT_FALSE(settings.useEngine);
  }
}

TEST(StartSpeech, SetsTheSoundFolders) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "/sons\\extra");
  // Both kinds of separator become slashes and a final one is added, so file names can be appended
  // directly.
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
  rig.console.screen().ClearScreen();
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
