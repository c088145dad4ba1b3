// The yearly report, its log record and the instructions offered at start.
#include <array>

#include <cstring>

#include "game/compose_text.h"
#include "game/game.h"
#include "platform/cp1252_literal.h"
#include "platform/error_lines.h"
#include "platform/text_encoding.h"

namespace zb {
namespace {

constexpr uint8_t kBlack = 0;
constexpr uint8_t kBlue = 1;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kEnter = 13;
constexpr int32_t kPromotionPopulation = 250;
constexpr uint16_t kSettleTime = 1000;  // ms after the instructions

constexpr std::array<std::string_view, 4> kInstructionsAboutYou = {
    "Este programa permite que você seja o barão de uma pequena cidade"_cp,
    "onde todas as pessoas são dependentes de você."_cp,
    "A forma de gerenciar sua terra, o destino das pessoas e o seu próprio"_cp,
    "vão ser definidos pelas respostas que der."_cp,
};

constexpr std::array<std::string_view, 5> kInstructionsRules = {
    "Cada pessoa pode plantar apenas 10 alqueires."_cp,
    "Um almude de sementes é suficiente para semear 2 alqueires."_cp,
    "Para não morrer, cada pessoa precisa de 20 almudes de sementes."_cp,
    "Você deve reservar pelo menos um almude para alimentação."_cp,
    "Seu objetivo é se tornar ministro ao conseguir uma população de 250 pessoas."_cp,
};

}  // namespace

void Game::AppendYearLog() {
  int error = log_.AppendYearLog(state_);
  if (error != 0 && !logProblemSaid_ && logError_ == 0) logError_ = error;
}

// The player hears once that the log is not kept, so a missing year in it
// is no surprise; the game goes on. The line comes after the report, where
// the screen keeps it.
void Game::SayLogProblem() {
  if (logError_ == 0 || logProblemSaid_) return;
  logProblemSaid_ = true;
  const std::string line =
      ComposeText("O registro do jogo não pode ser gravado: "_cp, YearLogProblemWords(logError_), "."_cp);
  io_.WriteLineSpoken(line);
  WriteErrorLine(Cp1252ToUtf8(line) + " (" + log_.path() + ": " + std::strerror(logError_) + ")");
}

void Game::ShowYearReport() {
  AppendYearLog();
  ShowReportFigures();
  SayLogProblem();
}

void Game::ShowReportFigures() {
  io_.ClearScreen();
  io_.SetBackColour(kBlue);
  io_.WritePlainLine("VALDORIM");
  io_.SetBackColour(kBlack);
  io_.WritePlainLine("");
  io_.SetTextColour(kYellow);

  io_.WriteLineSpoken("Senhor Barão:"_cp);
  io_.WriteLineSpoken(ComposeText("Vossa mercê está agora com "_cp, state_.age, " anos."_cp));
  // Three pieces on one screen line, spoken one after the other.
  io_.WriteSpoken("No último ano "_cp);
  if (state_.deaths == 0) {
    io_.WriteSpoken("ninguém morreu de fome, "_cp);
  } else {
    io_.WriteSpoken(ComposeText(state_.deaths, " morreram de fome, "_cp));
  }
  io_.WriteLineSpoken(ComposeText(state_.arrivals, " chegaram."_cp));
  io_.WriteLineSpoken(ComposeText("A população é de "_cp, state_.population, "."_cp));
  // The promotion is announced next; the rest of the figures no longer matter.
  if (state_.population > kPromotionPopulation) return;

  if (state_.plague) io_.WriteLineSpoken("Infelizmente, a peste negra dizimou metade de nosso povo."_cp);
  if (state_.harvest >= 1) {
    io_.WriteLineSpoken(ComposeText("A colheita foi de "_cp, state_.yieldPerAcre,
                                    " almudes por alqueire."_cp));
  }
  io_.WriteLineSpoken(ComposeText("Os ratos comeram "_cp, state_.ratsAte, " almudes."_cp));
  io_.WriteLineSpoken(ComposeText("Há "_cp, state_.stock, " almudes no estoque."_cp));
  io_.WriteLineSpoken(ComposeText("A cidade tem agora "_cp, state_.acres, " alqueires."_cp));
  io_.SetTextColour(kWhite);
}

void Game::ShowInstructions() {
  uint8_t key = 0;
  do {
    ShowInstructionsOnce();
    // Keys pressed while the instructions were spoken only silenced them.
    while (io_.KeyWaiting()) io_.ReadKeyCode();
    key = io_.ReadKeyCode();
  } while (key != kEnter);
  io_.Click();
  io_.WaitForSilence();
  io_.Pause(kSettleTime);
}

void Game::ShowInstructionsOnce() {
  io_.SetTextColour(kYellow);
  io_.WritePlainLine("");
  for (std::string_view line : kInstructionsAboutYou) io_.WriteLineSpoken(line);
  io_.WritePlainLine("");
  for (std::string_view line : kInstructionsRules) io_.WriteLineSpoken(line);
  io_.WritePlainLine("");
  io_.WriteLineSpoken("Sempre que precisar aperte Interrogação para dicas ou Enter para status."_cp);
  io_.WritePlainLine("");
  io_.SetTextColour(kWhite);
  io_.WriteLineSpoken("Aperte Enter."_cp);
}

}  // namespace zb
