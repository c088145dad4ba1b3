#include "game/year_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/cp1252_literal.h"

namespace zb {
namespace {

constexpr size_t kLabelWidth = 23;
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kRecordEnd = "-----------------------------------";

struct LogField {
  std::string_view label;  // padded with blanks to kLabelWidth when written
  std::string (*value)(const GameState&);
};

template <int32_t GameState::*Field>
std::string Number(const GameState& state) {
  return std::to_string(state.*Field);
}

std::string PlagueWord(const GameState& state) { return state.plague ? "TRUE" : "FALSE"; }

constexpr std::array<LogField, 15> kFields = {{
    {"Idade:"_cp, Number<&GameState::age>},
    {"Valor do alqueire:"_cp, Number<&GameState::landPrice>},
    {"Alqueires vendidos:"_cp, Number<&GameState::acresSold>},
    {"Alqueires comprados:"_cp, Number<&GameState::acresBought>},
    {"Alqueires semeados:"_cp, Number<&GameState::acresSown>},
    {"Colheita:"_cp, Number<&GameState::harvest>},
    {"Colheita por alqueire:"_cp, Number<&GameState::yieldPerAcre>},
    {"Ratos comeram:"_cp, Number<&GameState::ratsAte>},
    {"Alimento fornecido:"_cp, Number<&GameState::foodGiven>},
    {"Ocorreu praga:"_cp, PlagueWord},
    {"Chegados:"_cp, Number<&GameState::arrivals>},
    {"Mortos:"_cp, Number<&GameState::deaths>},
    {"População:"_cp, Number<&GameState::population>},
    {"Alqueires:"_cp, Number<&GameState::acres>},
    {"Estocados:"_cp, Number<&GameState::stock>},
}};

static_assert(std::ranges::all_of(kFields, [](const LogField& field) {
                return field.label.size() <= kLabelWidth;
              }),
              "every label fits its 23 columns");

}  // namespace

std::string FormatYearLogRecord(const GameState& state) {
  std::string record;
  for (const LogField& field : kFields) {
    record += field.label;
    record.append(kLabelWidth - field.label.size(), ' ');
    record += field.value(state);
    record += kCrLf;
  }
  record += kRecordEnd;
  record += kCrLf;
  return record;
}

std::string YearLogProblemWords(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return std::string("disco cheio"_cp);
    case EACCES:
    case EPERM: return std::string("sem permissão de escrita"_cp);
    case EROFS: return std::string("disco só de leitura"_cp);
    case ELOOP: return std::string("o arquivo é um link simbólico"_cp);
    case EISDIR: return std::string("há uma pasta com esse nome"_cp);
    case EINVAL: return std::string("não é um arquivo comum"_cp);
    case ENOENT:
    case ENOTDIR: return std::string("a pasta não existe"_cp);
    default: return std::string("erro de gravação"_cp);
  }
}

YearLog::YearLog(std::string path, WriteFunction write)
    : path_(std::move(path)), write_(write ? std::move(write) : WriteFunction(::write)) {}

// The log is created when missing and never followed through a symbolic
// link (the old one was deleted at the game's start, so a link there now was
// put by someone else). O_NONBLOCK keeps a FIFO in its place from blocking
// the open; only a regular file is written.
int YearLog::AppendYearLog(const GameState& state) {
  int fd = ::open(path_.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                  0666);
  if (fd < 0) return errno == ENXIO ? EINVAL : errno;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = EINVAL;
  } else {
    error = WriteRecord(fd, FormatYearLogRecord(state));
  }
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error;
}

// One write holds the whole record. Should the file take only part of it
// (a disk filling up), the rest is tried; if that fails, the part written is
// cut off again, so the file never holds half a record.
int YearLog::WriteRecord(int fd, const std::string& record) {
  size_t written = 0;
  while (written < record.size()) {
    ssize_t n = write_(fd, record.data() + written, record.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : EIO;
      if (written > 0) {
        off_t end = ::lseek(fd, 0, SEEK_END);
        if (end >= static_cast<off_t>(written) && ::ftruncate(fd, end - static_cast<off_t>(written)) != 0) {
          // The part stays: nothing more can be done with this file.
        }
      }
      return error;
    }
    written += static_cast<size_t>(n);
  }
  return 0;
}

void YearLog::DeleteLog() {
  std::error_code ignored;
  if (std::filesystem::is_directory(path_, ignored)) return;
  std::filesystem::remove(path_, ignored);
}

}  // namespace zb
