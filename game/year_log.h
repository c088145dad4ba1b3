#pragma once
// The yearly record of the game's figures, appended to a plain-text file
// before each report. Best effort: a file that cannot be written is skipped
// without a word and the game goes on.
#include <string>
#include <string_view>

#include "game/game_state.h"

namespace zb {

constexpr std::string_view kYearLogFileName = "tarsimel.log";

// Sixteen lines in code page 1252, each ended by CR LF: fifteen labels of
// exactly 23 characters followed by their values, then 35 hyphens.
std::string FormatYearLogRecord(const GameState& state);

class YearLog {
 public:
  explicit YearLog(std::string path = std::string(kYearLogFileName));

  // Appends one record; any file error skips it silently.
  void AppendYearLog(const GameState& state);
  // Removes the log of an earlier game; a missing or locked file is ignored.
  void DeleteLog();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zb
