#include "game/year_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/cp1252.h"
#include "tests/support/temp_folder.h"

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
  const std::string text = test::ReadFileText(log.path());
  EXPECT_EQ(text, FormatYearLogRecord(NewGame()) + FormatYearLogRecord(state));
  log.DeleteLog();
  EXPECT_FALSE(std::filesystem::exists(log.path()));
}

// What a player's folder may hold where the log belongs: each is refused
// with its reason and nothing is written anywhere.
TEST(YearLog, UnwritablePlacesGiveTheirReason) {
  test::TempFolder folder;
  std::filesystem::create_directory(folder.File("a-folder"));
  std::filesystem::create_symlink(folder.File("target"), folder.File("planted-link"));
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {
      {folder.File("no-such-folder/tarsimel.log"), ENOENT},
      {folder.File("a-folder"), EISDIR},
      {folder.File("planted-link"), ELOOP},
      {folder.File("fifo"), EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    YearLog log(c.path);
    EXPECT_EQ(log.AppendYearLog(NewGame()), c.error);
    EXPECT_NE(YearLogProblemWords(c.error), YearLogProblemWords(0));
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("target")));
  YearLog onAFolder(folder.File("a-folder"));
  onAFolder.DeleteLog();  // only files are deleted
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a-folder")));
}

// A disk that fills up in the middle of a record: the file keeps the whole
// records before it and none of the cut one.
TEST(YearLog, RecordIsWholeOrAbsent) {
  test::TempFolder folder;
  int calls = 0;
  YearLog log(folder.File("tarsimel.log"), [&calls](int fd, const void* bytes, size_t count) {
    ++calls;
    if (calls == 1) return ::write(fd, bytes, count);
    if (calls == 2) return ::write(fd, bytes, 100);  // the disk takes part of it
    errno = ENOSPC;
    return ssize_t{-1};
  });
  EXPECT_EQ(log.AppendYearLog(NewGame()), 0);
  EXPECT_EQ(calls, 1);  // one write per record
  EXPECT_EQ(log.AppendYearLog(NewGame()), ENOSPC);
  EXPECT_EQ(test::ReadFileText(log.path()), kFirstRecord);
}

}  // namespace
}  // namespace zb
