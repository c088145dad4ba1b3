// A tiny program on the real window: a few lines in colours, then every key
// typed is echoed (ordinary keys as text, extended keys as "<0,code>") until
// Esc. Before each key and on exit the screen is written to the file named
// by the first argument, one UTF-8 line per row.
#include <cstdio>
#include <fstream>
#include <string>

#include "console/console.h"
#include "platform/file_contents.h"
#include "platform/ini_file.h"
#include "platform/layout.h"
#include "platform/program_exit.h"
#include "platform/text_encoding.h"

namespace {

constexpr uint8_t kEsc = 27, kCr = 13;

// Written aside and renamed, so a reader never sees half a file.
void DumpScreen(const zb::Console& console, const std::string& path) {
  const std::string partial = path + ".part";
  {
    std::ofstream file(partial, std::ios::binary);
    for (int32_t row = 1; row <= 25; ++row) {
      std::string text;
      for (int32_t column = 1; column <= 80; ++column)
        text += static_cast<char>(console.screen().ScreenCharAt(row, column));
      text.erase(text.find_last_not_of(' ') + 1);
      file << zb::Cp1252ToUtf8(text) << '\n';
    }
  }
  std::rename(partial.c_str(), path.c_str());
}

void ShowColours(zb::Console& console) {
  console.screen().SetTextColour(14);
  console.screen().WriteText(zb::Utf8ToCp1252("Linha amarela: olá, população\r\n"));
  // Rows 2 to 4 blue from end to end, for the screenshot's colour check.
  console.screen().SetTextColour(10);
  console.screen().SetBackColour(1);
  for (const char* line : {"verde em azul", "", ""}) {
    console.screen().WriteText(line);
    console.screen().ClearToLineEnd();
    console.screen().WriteText("\r\n");
  }
  console.screen().SetTextColour(15);
  console.screen().SetBackColour(0);
  console.screen().WriteText("Escreva (Esc termina):\r\n");
}

void EchoKeys(zb::Console& console, const char* dumpPath) {
  for (;;) {
    if (dumpPath != nullptr) DumpScreen(console, dumpPath);  // the test polls it
    const uint8_t key = console.keyboard().ReadKeyCode();
    if (key == kEsc) return;
    if (key == 0) {
      console.screen().WriteText("<0," + std::to_string(console.keyboard().ReadKeyCode()) + ">");
    } else if (key == kCr) {
      console.screen().WriteText("\r\n");
    } else {
      console.screen().WriteChar(key);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<zb::Platform> platform = zb::CreateWindowPlatform();
  if (!platform) {
    std::fprintf(stderr, "console_demo: no window system\n");
    return 1;
  }
  const std::optional<zb::Layout> layout = zb::LayoutForMain("console_demo", false, false);
  if (!layout) return zb::kMissingFilesExitCode;
  const zb::Paths paths = zb::Paths::FromEnvironment(*layout);
  // The display settings of the program's configuration files, as the
  // program hands them to its console.
  zb::Configuration configuration(paths);
  zb::Console console(*platform, configuration);
  int code = 0;
  try {
    ShowColours(console);
    EchoKeys(console, argc > 1 ? argv[1] : nullptr);
  } catch (const zb::ProgramExit& exit) {
    code = exit.code;
  }
  if (argc > 1) DumpScreen(console, argv[1]);
  console.window().ShutDownStep();
  return code;
}
