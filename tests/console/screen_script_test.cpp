// The screen model alone, driven by scripts in screen_scripts/: each line
// does one thing to a ScreenBuffer or checks it, and the damage each write
// reports (draws, scrolls, beeps) is recorded and compared in order.
//
//   create 0F          Create with attribute 0x0F (hex)
//   attr 1E            the attribute of the writes that follow
//   move 79 24         MoveCursorClamped (column, row; 0-based)
//   clear 3 10 20      ClearCells(row, first, end)
//   write ab\r\n\x07   Write, with escapes \r \n \b \a \t \\ \xHH
//     draw 0 0 2       ... followed by every damage it reported, indented:
//     scroll           "draw ROW FIRST END", "scroll", "beep"; none
//     beep             reported means no indented line
//   ?cursor 2 0        the cursor (column, row)
//   ?row 0 ab          row 0's characters, trailing blanks left out
//   ?attr 0 1 1E       the attribute of one cell (row, column)
//   # ...              a comment
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen_buffer.h"

namespace zb {
namespace {

class RecordingDamage : public ScreenDamage {
 public:
  void DrawCells(int32_t row, int32_t first, int32_t end) override {
    events.push_back("draw " + std::to_string(row) + " " + std::to_string(first) + " " +
                     std::to_string(end));
  }
  void ScrollDisplay() override { events.push_back("scroll"); }
  void Beep() override { events.push_back("beep"); }
  std::vector<std::string> events;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a script's text, its escapes resolved.
std::string Unescape(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    switch (const char code = text[++i]) {
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 'b': bytes += '\b'; break;
      case 'a': bytes += '\a'; break;
      case 't': bytes += '\t'; break;
      case 'x':
        if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
          bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
          i += 2;
        } else {
          ADD_FAILURE() << "bad \\x escape in: " << text;
        }
        break;
      default: bytes += code; break;
    }
  }
  return bytes;
}

uint8_t HexByte(const std::string& text) { return static_cast<uint8_t>(std::stoi(text, nullptr, 16)); }

std::string RowText(const ScreenBuffer& screen, int32_t row) {
  std::string text;
  for (int32_t column = 0; column < ScreenBuffer::screenSize.columns; ++column) {
    text += static_cast<char>(screen.charAt(row, column));
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class ScriptRunner {
 public:
  void Run(const std::filesystem::path& script) {
    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      SCOPED_TRACE(script.filename().string() + ":" + std::to_string(number) + ": " + line);
      Step(line);
    }
    CheckDamage();
  }

 private:
  void Step(const std::string& line) {
    if (line.empty() || line[0] == '#') return;
    if (line[0] == ' ') {  // a damage line of the last write
      expected_.push_back(line.substr(line.find_first_not_of(' ')));
      return;
    }
    CheckDamage();
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "write") {
      const std::string text = Unescape(line.substr(std::min(line.size(), size_t{6})));
      screen_.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size(), attr_, damage_);
    } else if (command == "create") {
      std::string attr;
      words >> attr;
      attr_ = HexByte(attr);
      screen_.Create(attr_);
    } else if (command == "attr") {
      std::string attr;
      words >> attr;
      attr_ = HexByte(attr);
    } else if (command == "move") {
      int32_t column = 0, row = 0;
      words >> column >> row;
      screen_.MoveCursorClamped(column, row);
    } else if (command == "clear") {
      int32_t row = 0, first = 0, end = 0;
      words >> row >> first >> end;
      screen_.ClearCells(row, first, end, attr_);
    } else if (command == "?cursor") {
      int32_t column = 0, row = 0;
      words >> column >> row;
      EXPECT_EQ(screen_.cursorColumn(), column);
      EXPECT_EQ(screen_.cursorRow(), row);
    } else if (command == "?row") {
      int32_t row = 0;
      words >> row;
      const size_t start = line.find(' ', line.find(' ') + 1);
      const std::string want = start == std::string::npos ? "" : Unescape(line.substr(start + 1));
      EXPECT_EQ(RowText(screen_, row), want);
    } else if (command == "?attr") {
      int32_t row = 0, column = 0;
      std::string attr;
      words >> row >> column >> attr;
      EXPECT_EQ(screen_.attrAt(row, column), HexByte(attr));
    } else {
      ADD_FAILURE() << "unknown command";
    }
  }

  // The damage recorded since the last check against the indented lines.
  void CheckDamage() {
    EXPECT_EQ(damage_.events, expected_);
    damage_.events.clear();
    expected_.clear();
  }

  ScreenBuffer screen_;
  RecordingDamage damage_;
  std::vector<std::string> expected_;
  uint8_t attr_ = 0x0F;
};

std::vector<std::string> Scripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ZB_SCREEN_SCRIPTS)) {
    if (entry.path().extension() == ".test") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ScreenScript : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenScript, Runs) {
  ScriptRunner().Run(std::filesystem::path(ZB_SCREEN_SCRIPTS) / (GetParam() + ".test"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScreenScript, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace zb
