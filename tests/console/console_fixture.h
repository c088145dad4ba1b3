#pragma once
// A console on the headless platform, with its own empty system folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_folder.h"

namespace zb::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  static Paths MakePaths(const std::string& systemDir) {
    Paths paths;
    paths.systemDir = systemDir;
    paths.startDir = systemDir + "/";
    paths.dataRoot = systemDir + "/";
    paths.programPath = "/opt/valdorim/bin/valdorim";
    return paths;
  }

  // Writes ZEMBRA.INI into the system folder; call before the console opens.
  void Configure(const std::string& ini) {
    std::ofstream(folder.path() / "ZEMBRA.INI", std::ios::binary) << ini;
    configuration.Reload();
  }

  void Write(std::string_view cp1252) { console.screen().WriteText(cp1252); }
  // An open console makes its window at the first wait.
  void ShowWindow() { console.events().WaitMessageFor(0); }

  // Row (1-based) as text, trailing blanks removed.
  std::string Row(int32_t row) const {
    std::string text;
    for (int32_t column = 1; column <= 80; ++column)
      text += static_cast<char>(console.screen().ScreenCharAt(row, column));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // Every key code now in the queue.
  std::vector<int> DrainKeys() {
    std::vector<int> codes;
    while (console.events().KeyWaiting()) codes.push_back(console.keyboard().ReadKeyCode());
    return codes;
  }

  test::TempFolder folder;
  HeadlessPlatform platform;
  Paths paths = MakePaths(folder.path().string());
  Configuration configuration{paths};
  Console console{platform, configuration};
};

}  // namespace zb::testing
