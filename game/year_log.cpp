#include "game/year_log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/cp1252_literal.h"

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

YearLog::YearLog(std::string path) : path_(std::move(path)) {}

void YearLog::AppendYearLog(const GameState& state) {
  // "a" appends, and creates the file when it is missing.
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (file == nullptr) return;
  const std::string record = FormatYearLogRecord(state);
  std::fwrite(record.data(), 1, record.size(), file);
  std::fclose(file);
}

void YearLog::DeleteLog() {
  std::error_code ignored;
  if (std::filesystem::is_directory(path_, ignored)) return;
  std::filesystem::remove(path_, ignored);
}

}  // namespace zb
