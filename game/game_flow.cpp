// The start of a game, the year loop with its end tests, and the endings.
#include <array>

#include "game/game.h"
#include "platform/cp1252_literal.h"
#include "platform/program_exit.h"

namespace zb {
namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kBlue = 1;
constexpr int32_t kOldestAge = 90;
constexpr int32_t kPromotionPopulation = 250;
constexpr uint16_t kFarewellPause = 1000;  // ms before "Fim do Jogo"
constexpr std::string_view kEndingRule = "---------------------------------";

struct EndingLines {
  std::string_view first;
  std::string_view second;
};

// Indexed by Game::Ending.
constexpr std::array<EndingLines, 4> kEndings = {{
    {"Senhor Barão: a Mãe Natureza é inflexível e soberana."_cp,
     "Neste seu funeral aceite nossas humildes homenagens."_cp},
    {"Senhor Barão, nossas efusivas congratulações."_cp,
     "Vossa mercê foi promovido a primeiro ministro do controle da natalidade!"_cp},
    {"Todo seu povo morreu."_cp, "Sem ninguém para servi-lo, vossa mercê definha até a morte."_cp},
    {"Revolução! O povo faminto invade seu castelo."_cp, "A morte será o seu destino!"_cp},
}};

uint8_t UpperCaseAscii(uint8_t key) { return key >= 'a' && key <= 'z' ? key - 32 : key; }

}  // namespace

Game::Game(GameIo& io, RandomGenerator& random, Clock& clock, std::vector<std::string> arguments,
           std::string logPath)
    : io_(io),
      random_(random),
      clock_(clock),
      arguments_(std::move(arguments)),
      log_(std::move(logPath)) {}

bool Game::SeedingRequested() const {
  return !arguments_.empty() && (arguments_.front() == "R" || arguments_.front() == "r");
}

void Game::StartGame() {
  io_.StartSpeech();
  if (SeedingRequested()) random_.SeedRandomFromClock(clock_.Utc());
  io_.SetBackColour(kBlue);
  io_.WriteLineSpoken("VALDORIM");
  io_.SetBackColour(kBlack);
  io_.WritePlainLine("");
  AskInstructionsWanted();
  ResetGameState(state_);
  log_.DeleteLog();
}

void Game::AskInstructionsWanted() {
  io_.WriteSpoken("Você precisa de instruções? "_cp);
  const uint8_t key = io_.ReadKeySpoken();
  // A function or cursor key arrives as 0 and a second code; the second code
  // is taken here so it cannot turn up as a typed character in the first
  // answer.
  if (key == 0) io_.ReadKeyCode();
  io_.WritePlainLine(std::string(1, static_cast<char>(key)));
  if (UpperCaseAscii(key) == 'S') ShowInstructions();
}

void Game::RunGame() {
  StartGame();
  for (;;) {
    ShowYearReport();
    if (state_.age > kOldestAge) ShowEnding(Ending::NaturalDeath);
    if (state_.population > kPromotionPopulation) ShowEnding(Ending::Promotion);
    if (state_.population == 0) ShowEnding(Ending::EverybodyDied);
    AskTrade();
    if (!AskFood()) ShowEnding(Ending::Revolution);
    AskSowing();
    ComputeYear(state_, random_);
  }
}

void Game::ShowEnding(Ending ending) {
  const EndingLines& lines = kEndings[static_cast<size_t>(ending)];
  io_.WritePlainLine(kEndingRule);
  io_.WriteLineSpoken(lines.first);
  io_.WriteLineSpoken(lines.second);
  EndGame();
}

void Game::EndGame() {
  io_.WaitForSilence();
  io_.Pause(kFarewellPause);
  io_.WriteLineSpoken("Fim do Jogo");
  io_.ReadTextLine();
  io_.CloseConsole();
  // Closing the console ends the program; should it ever come back, the
  // game is over all the same.
  throw ProgramExit{0};
}

}  // namespace zb
