#pragma once
// The game: a baron rules a small town year after year, answering three
// questions a year, until old age, an empty town, a revolt or a promotion
// ends it. Every line goes through GameIo, which shows and speaks it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_io.h"
#include "game/game_state.h"
#include "game/year_log.h"
#include "platform/platform.h"
#include "platform/random.h"

namespace zb {

class Game {
 public:
  // `arguments` are the command-line arguments after the program name;
  // the log is written at `logPath` (the working folder's "tarsimel.log").
  Game(GameIo& io, RandomGenerator& random, Clock& clock, std::vector<std::string> arguments,
       std::string logPath = std::string(kYearLogFileName));

  // --- Yearly decisions ---
  // Asks until a whole number is typed; an empty answer shows the status
  // line and "?" the hints with it.
  int32_t AskNumber(std::string_view prompt);
  void ShowStatus(bool withHints);
  void AskTrade();
  // False when the player gives no food at all (the people revolt).
  bool AskFood();
  void AskSowing();

  // --- Yearly report, log and instructions ---
  void ShowYearReport();
  // Appends the year's record; the first record that cannot be written is
  // said once (screen, speech and standard error) at the end of the report.
  void AppendYearLog();
  void ShowInstructions();

  // --- Game flow ---
  void StartGame();
  [[noreturn]] void RunGame();
  [[noreturn]] void EndGame();

  GameState& state() { return state_; }
  const YearLog& log() const { return log_; }

 private:
  enum class Ending { NaturalDeath, Promotion, EverybodyDied, Revolution };

  bool SeedingRequested() const;
  void AskInstructionsWanted();
  void ShowInstructionsOnce();
  int32_t AskPurchase();
  int32_t AskSale();
  [[noreturn]] void ShowEnding(Ending ending);
  void ShowReportFigures();
  void SayLogProblem();

  GameIo& io_;
  RandomGenerator& random_;
  Clock& clock_;
  std::vector<std::string> arguments_;
  YearLog log_;
  int logError_ = 0;          // the first failure to write the log, until said
  bool logProblemSaid_ = false;
  GameState state_;
};

}  // namespace zb
