#include "game/year_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/game/cp1252.h"
#include "tests/game/temp_folder.h"

namespace zb {
namespace {

// The first record of a game: the starting figures, no decisions yet.
const std::string kFirstRecord = test::Cp(
    "Idade:                 21\r\n"
    "Valor do alqueire:     0\r\n"
    "Alqueires vendidos:    0\r\n"
    "Alqueires comprados:   0\r\n"
    "Alqueires semeados:    0\r\n"
    "Colheita:              3000\r\n"
    "Colheita por alqueire: 3\r\n"
    "Ratos comeram:         200\r\n"
    "Alimento fornecido:    0\r\n"
    "Ocorreu praga:         FALSE\r\n"
    "Chegados:              5\r\n"
    "Mortos:                0\r\n"
    "População:             100\r\n"
    "Alqueires:             1000\r\n"
    "Estocados:             2800\r\n"
    "-----------------------------------\r\n");

GameState NewGame() {
  GameState state;
  ResetGameState(state);
  return state;
}

TEST(YearLogRecord, FirstRecordByteForByte) {
  const std::string record = FormatYearLogRecord(NewGame());
  EXPECT_EQ(record, kFirstRecord);
  // Code page 1252: "ç" and "ã" are one byte each, so the label stays 23 wide.
  EXPECT_NE(record.find("Popula\xE7\xE3o:             100\r\n"), std::string::npos);
}

TEST(YearLogRecord, NegativeAndPlague) {
  GameState state = NewGame();
  state.plague = true;
  state.acresSold = -3;
  const std::string record = FormatYearLogRecord(state);
  EXPECT_NE(record.find("Ocorreu praga:         TRUE\r\n"), std::string::npos);
  EXPECT_NE(record.find("Alqueires vendidos:    -3\r\n"), std::string::npos);
}

TEST(YearLog, AppendsRecordsAndDeletes) {
  test::TempFolder folder;
  YearLog log(folder.File("tarsimel.log"));
  log.DeleteLog();  // nothing there yet: ignored
  GameState state = NewGame();
  log.AppendYearLog(state);
  state.age = 22;
  log.AppendYearLog(state);
  const std::string text = test::ReadWholeFile(log.path());
  EXPECT_EQ(text, FormatYearLogRecord(NewGame()) + FormatYearLogRecord(state));
  log.DeleteLog();
  EXPECT_FALSE(std::filesystem::exists(log.path()));
}

TEST(YearLog, UnwritableLogIsSkippedSilently) {
  test::TempFolder folder;
  YearLog inMissingFolder(folder.File("no-such-folder/tarsimel.log"));
  inMissingFolder.AppendYearLog(NewGame());
  inMissingFolder.DeleteLog();
  EXPECT_FALSE(std::filesystem::exists(folder.File("no-such-folder")));

  // A folder where the file should be.
  std::filesystem::create_directory(folder.File("tarsimel.log"));
  YearLog onAFolder(folder.File("tarsimel.log"));
  onAFolder.AppendYearLog(NewGame());
  onAFolder.DeleteLog();  // only files are deleted
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("tarsimel.log")));
}

}  // namespace
}  // namespace zb
