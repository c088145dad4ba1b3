#pragma once
// The yearly record of the game's figures, appended to a plain-text file
// before each report. Each record is written whole or not at all; a record
// that cannot be written is reported to the caller, and the game goes on.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "game/game_state.h"

namespace zb {

constexpr std::string_view kYearLogFileName = "tarsimel.log";

// Sixteen lines in code page 1252, each ended by CR LF: fifteen labels of
// exactly 23 characters followed by their values, then 35 hyphens.
std::string FormatYearLogRecord(const GameState& state);

// Why a record could not be written, in the game's words (code page 1252,
// without a full stop): "disco cheio", "sem permissão de escrita", ...
std::string YearLogProblemWords(int error);

class YearLog {
 public:
  // The system's write(); tests put a failing one in its place.
  using WriteFunction = std::function<ssize_t(int fd, const void* bytes, size_t count)>;

  explicit YearLog(std::string path = std::string(kYearLogFileName), WriteFunction write = {});

  // Appends one record with one write. Returns 0, or the errno of what
  // failed: then nothing of the record stays in the file. A symbolic link,
  // a FIFO or a device in the log's place is refused (ELOOP, EINVAL).
  int AppendYearLog(const GameState& state);
  // Removes the log of an earlier game; a missing or locked file is ignored.
  void DeleteLog();

  const std::string& path() const { return path_; }

 private:
  int WriteRecord(int fd, const std::string& record);

  std::string path_;
  WriteFunction write_;
};

}  // namespace zb
