// The whole program in-process: the Application with every real module on
// the headless platform, answers typed as keys.
#include "game/application.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "console/console.h"
#include "tests/support/cp1252.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "tests/support/build_tree_layout.h"
#include "tests/support/temp_folder.h"
#include "tests/game/voice_data.h"

namespace zb {
namespace {

// The program reads its configuration files while it starts, so a test
// changes them in `configure`, before the Application exists.
struct ProgramRun {
  // `beforeStart` gets the platform before the program starts (keys for what
  // speech start-up asks).
  explicit ProgramRun(const std::function<void(const test::TempFolder&)>& configure = {},
                      const std::function<void(HeadlessPlatform&)>& beforeStart = {}) {
    auto owned = std::make_unique<HeadlessPlatform>();
    platform = owned.get();
    Paths paths = test::VoicePaths(folder);
    if (configure) configure(folder);
    if (beforeStart) beforeStart(*platform);
    const Layout layout = test::BuildTreeLayout();
    application = std::make_unique<Application>(
        std::move(owned), Configuration::FromEnvironment(layout, std::move(paths)), layout,
        std::vector<std::string>{}, folder.File("tarsimel.log"));
  }

  // The console's buffers go with its window at the end, so the last screen
  // is rebuilt from what the window was asked to draw, run after run.
  std::vector<std::string> LastScreen() const {
    std::vector<std::string> rows(25, std::string(80, ' '));
    for (const DrawnRun& run : platform->drawnRuns()) {
      if (run.row < 0 || run.row >= 25 || run.column < 0 || run.column >= 80) continue;
      rows[run.row].replace(run.column, std::min<size_t>(run.text.size(), 80 - run.column), run.text);
    }
    return rows;
  }
  bool ScreenShowed(std::string_view line) const {
    for (const std::string& row : LastScreen()) {
      if (row.substr(0, row.find_last_not_of(' ') + 1) == line) return true;
    }
    return false;
  }

  std::string Log() { return test::ReadFileText(folder.File("tarsimel.log")); }
  size_t LogRecords() {
    const std::string log = Log();
    size_t count = 0;
    for (size_t at = log.find("Idade:"); at != std::string::npos; at = log.find("Idade:", at + 1)) ++count;
    return count;
  }

  test::TempFolder folder;
  HeadlessPlatform* platform = nullptr;
  std::unique_ptr<Application> application;
};

// Every key is typed ahead, so each line's speech is cut short before the
// voice synthesises it: nothing but the click's 65 start-up draws comes
// before the game's own. buy 0, sell 0, food 2000, sow 1000; then no food.
TEST(Program, FirstYearFromSeedZeroThroughTheRealStartUp) {
  ProgramRun run;
  EXPECT_EQ(run.application->random().RandomSeed(), [] {
    RandomGenerator expected;
    for (int i = 0; i < 65; ++i) expected.NextRandom(60);
    return expected.RandomSeed();
  }());
  run.platform->InjectText("n0\r0\r2000\r1000\r0\r0\r0\r\r");
  EXPECT_EQ(run.application->Run(), 0);

  const GameState& state = run.application->game().state();
  EXPECT_EQ(state.age, 22);
  EXPECT_EQ(state.deaths, 0);
  EXPECT_EQ(state.arrivals, 6);
  EXPECT_EQ(state.population, 53);
  EXPECT_TRUE(state.plague);
  EXPECT_EQ(state.yieldPerAcre, 5);
  EXPECT_EQ(state.ratsAte, 75);
  EXPECT_EQ(state.stock, 5225);
  EXPECT_EQ(state.acres, 1000);
  EXPECT_EQ(state.landPrice, 20);  // the second year's price
  EXPECT_NE(run.Log().find("Valor do alqueire:     18\r\n"), std::string::npos);
  EXPECT_EQ(run.LogRecords(), 2u);
  EXPECT_TRUE(run.ScreenShowed(test::Cp("Revolução! O povo faminto invade seu castelo.")));
  EXPECT_TRUE(run.ScreenShowed("Fim do Jogo"));
  // The window closed with the game and nothing opened it again.
  EXPECT_FALSE(run.application->console().window().IsOpen());
}

// Keys typed one at a time, each after the program has spoken what came
// before: invalid answers, the status line, two years, and a town that
// starves.
TEST(Program, WholeGameToTheEndWhenNobodyIsFed) {
  ProgramRun run;
  HeadlessPlatform& keys = *run.platform;
  keys.ScriptText("n");
  keys.ScriptText("abc\r");  // beep
  keys.ScriptText("\r");     // status
  keys.ScriptText("?\r");    // hints and status
  keys.ScriptText("0\r0\r2000\r1000\r");
  keys.ScriptText(std::string(255, '9') + "\r");  // a pasted line too long for a number
  keys.ScriptText("0\r0\r19\r0\r");
  keys.ScriptText("\r");  // "Fim do Jogo"
  EXPECT_EQ(run.application->Run(), 0);

  EXPECT_EQ(run.application->game().state().population, 0);
  EXPECT_EQ(run.application->game().state().age, 23);
  EXPECT_TRUE(run.ScreenShowed("Todo seu povo morreu."));
  EXPECT_TRUE(run.ScreenShowed(test::Cp("Sem ninguém para servi-lo, vossa mercê definha até a morte.")));
  EXPECT_TRUE(run.ScreenShowed("---------------------------------"));
  EXPECT_TRUE(run.ScreenShowed("Fim do Jogo"));
  EXPECT_EQ(run.LogRecords(), 3u);
  GameState first;
  ResetGameState(first);
  EXPECT_TRUE(run.Log().starts_with(FormatYearLogRecord(first)));
  EXPECT_NE(run.Log().find("Alimento fornecido:    19\r\n"), std::string::npos);
  EXPECT_EQ(keys.ScriptStepsLeft(), 0u);
  // The voice really spoke: far more pieces than the beeps and clicks.
  EXPECT_GT(keys.headlessAudio().pieces().size(), 20u);
}

// A voice database that cannot be opened: two lines, Enter, and the program
// ends before the title; no log is started.
TEST(Program, EndsBeforeTheTitleWhenTheVoiceCannotBeOpened) {
  ProgramRun run([](const test::TempFolder& folder) {
    test::WriteBytes(folder.File("sys") + "/ZEMBRA.INI", "[SINTETIZADOR]\r\nDIFONES3=NADA\r\n");
  });
  run.platform->ScriptText("\r");
  testing::internal::CaptureStderr();
  EXPECT_EQ(run.application->Run(), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Banco de dados de voz: NADA"),
            std::string::npos);
  EXPECT_TRUE(run.ScreenShowed(test::Cp("Erro de inicialização: 1")));
  EXPECT_TRUE(run.ScreenShowed("Banco de dados de voz: NADA"));
  EXPECT_FALSE(run.ScreenShowed("VALDORIM"));
  EXPECT_FALSE(std::filesystem::exists(run.folder.File("tarsimel.log")));
}

// A prosody file the Quiva engine refuses: its message is shown and spoken,
// the wait for a key is announced, and after the key the built-in voice
// speaks the game.
TEST(Program, AQuivaLoaderMessageIsSpokenAndItsWaitAnnounced) {
  ProgramRun run([](const test::TempFolder& folder) {
    namespace fs = std::filesystem;
    const std::string quiva = folder.File("quiva");
    fs::create_directories(quiva);
    for (const char* name : {"portug.nrl", "portug.exc", "portug.abr"})
      fs::copy_file(std::string(ZB_SOURCE_DIR "/data/quiva/") + name, quiva + "/" + name);
    test::WriteBytes(quiva + "/portug.pro", test::Cp("[DURAÇÃO]\r\nsem igual\r\n"));
    test::WriteBytes(folder.File("start") + "/ZEMBRA.INI",
                     "[TRADUTOR]\r\nSAPI=S\r\n[SERVFALA]\r\nTIPOSAPI=3\r\n[QUIVATTS]\r\nDIR=" +
                         quiva + "\r\n");
    setenv("ZEMBRA_SPEECHLOG", folder.File("said.log").c_str(), 1);
  }, [](HeadlessPlatform& platform) {
    platform.ScriptText("\r");
    platform.ScriptText("n0\r0\r2000\r1000\r0\r0\r0\r\r");
  });
  unsetenv("ZEMBRA_SPEECHLOG");
  EXPECT_EQ(run.application->Run(), 0);
  const std::string said = test::ReadFileText(run.folder.File("said.log"));
  const size_t message = said.find("speak Configuração da prosódia: fonema errado: sem igual\n");
  EXPECT_NE(message, std::string::npos) << said.substr(0, 400);
  EXPECT_NE(said.find("speak Tecle Enter para continuar.\n", message), std::string::npos);
  EXPECT_NE(said.find("speak VALDORIM"), std::string::npos);
  EXPECT_EQ(said.find("engine "), std::string::npos);
}

// The window's settings come from the files the speech settings come from,
// key by key: the user's file, then the start folder's.
TEST(Program, WindowTakesTheLayeredDisplaySettings) {
  ProgramRun run([](const test::TempFolder& folder) {
    const std::string user = folder.File("sys") + "/ZEMBRA.INI";
    test::WriteBytes(user, test::ReadFileText(user) + "[VIDEO]\r\nTABCORES=0,1,2,3,14\r\n");
    test::WriteBytes(folder.File("start") + "/ZEMBRA.INI", "[VIDEO]\r\nTABCORES=9\r\nAMPLIF=4\r\n");
  });
  run.platform->InjectText("n0\r0\r2000\r1000\r0\r0\r0\r\r");
  EXPECT_EQ(run.application->Run(), 0);
  EXPECT_EQ(run.application->console().window().colourTable()[0], 0);
  EXPECT_EQ(run.application->console().window().colourTable()[4], 14);
  EXPECT_EQ(run.application->console().window().magnifyFactor(), 4);
}

// Each configuration file is opened once in a whole start-up and game: the
// engines' settings, the speech start and the window share one reading.
TEST(Program, EachConfigurationFileIsReadOncePerStart) {
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  std::map<int, std::string> folders;  // watch id -> folder
  ProgramRun run([&](const test::TempFolder& folder) {
    test::WriteBytes(folder.File("start") + "/ZEMBRA.INI", "[VIDEO]\r\nAMPLIF=3\r\n");
    for (const char* name : {"sys", "start"})
      folders[inotify_add_watch(watch, folder.File(name).c_str(), IN_OPEN)] = name;
  });
  ASSERT_EQ(folders.count(-1), 0u);
  run.platform->InjectText("n0\r0\r2000\r1000\r0\r0\r0\r\r");
  EXPECT_EQ(run.application->Run(), 0);
  EXPECT_EQ(run.application->console().window().magnifyFactor(), 3);

  std::map<std::string, int> opens;
  alignas(inotify_event) char events[16384];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len > 0) ++opens[folders[event->wd] + "/" + event->name];
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_EQ(opens["sys/ZEMBRA.INI"], 1);
  EXPECT_EQ(opens["start/ZEMBRA.INI"], 1);
}

TEST(Program, CommandLine) {
  const char* argv[] = {"valdorim", "--terminal", "r", "x"};
  const CommandLine line = CommandLine::Parse(4, argv);
  EXPECT_TRUE(line.preferTerminal);
  EXPECT_EQ(line.gameArguments, (std::vector<std::string>{"r", "x"}));
  const char* plain[] = {"valdorim"};
  EXPECT_FALSE(CommandLine::Parse(1, plain).preferTerminal);
}

}  // namespace
}  // namespace zb
