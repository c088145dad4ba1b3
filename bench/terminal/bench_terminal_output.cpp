// What the terminal backend writes to the terminal for the console's output:
// bytes and write calls per line written, per scrolled line, and for a full
// screen of new text, with the real console on the terminal platform (output
// to /dev/null, so the figures are the terminal's traffic, not its speed).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "platform/terminal/terminal_platform.h"

namespace {

struct Figures {
  double bytes = 0, writes = 0, microseconds = 0;
};

template <typename Action>
Figures Measure(zb::TerminalPlatform& platform, int repetitions, Action action) {
  uint64_t bytes = platform.bytesWritten(), writes = platform.writeCalls();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repetitions; ++i) action(i);
  std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
  return {double(platform.bytesWritten() - bytes) / repetitions,
          double(platform.writeCalls() - writes) / repetitions, elapsed.count() / repetitions};
}

void Print(const char* what, const Figures& f) {
  std::printf("%-44s %8.0f bytes %6.1f writes %8.1f us\n", what, f.bytes, f.writes,
              f.microseconds);
}

zb::Paths EmptyPaths(const std::string& folder) {
  zb::Paths paths;
  paths.systemDir = folder;
  paths.startDir = paths.dataRoot = folder + "/";
  paths.programPath = "valdorim";
  return paths;
}

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "zb-bench-terminal").string();
  std::filesystem::create_directories(folder);
  int keys[2];
  if (pipe(keys) != 0) return 1;
  zb::TerminalOptions options;
  options.soundDevice = "";
  options.inputFd = keys[0];
  options.outputFd = open("/dev/null", O_WRONLY);
  options.colours = zb::ColourMode::Xterm256;

  for (zb::ColourMode mode : {zb::ColourMode::Ansi16, zb::ColourMode::Xterm256}) {
    options.colours = mode;
    zb::TerminalPlatform platform(options);
    zb::Configuration configuration(EmptyPaths(folder));
    zb::Console console(platform, configuration);
    std::printf("== %s colours\n", mode == zb::ColourMode::Ansi16 ? "16" : "256");
    // Distinct lines, so that a scrolled screen really differs from the last.
    auto line = [](int i) {
      return "Ano " + std::to_string(i) + ": a popula\xe7\xe3o \xe9 de 100 e a colheita foi de 3.\r\n";
    };
    console.screen().ClearScreen();
    Print("WriteText of one line (no scroll)",
          Measure(platform, 20, [&](int i) { console.screen().WriteText(line(i)); }));
    Print("WriteText of one line at the bottom (scroll)",
          Measure(platform, 200, [&](int i) { console.screen().WriteText(line(100 + i)); }));
    Print("one key echoed (WriteChar)",
          Measure(platform, 200, [&](int i) { console.screen().WriteChar(i % 2 ? '\b' : '5'); }));
    std::string screen;
    for (int row = 0; row < 25; ++row) {
      screen += std::string(80, static_cast<char>('a' + row % 26));
    }
    screen.pop_back();  // the last cell stays free: a 2000th byte would scroll
    // Alternately a clear of a full screen and a full screen of new text.
    Figures clear, full;
    const int kScreens = 20;
    for (int i = 0; i < kScreens; ++i) {
      console.screen().SetTextColour(static_cast<uint8_t>(i % 15 + 1));
      Figures c = Measure(platform, 1, [&](int) { console.screen().ClearScreen(); });
      Figures f = Measure(platform, 1, [&](int) { console.screen().WriteText(screen); });
      clear.bytes += c.bytes / kScreens;
      clear.writes += c.writes / kScreens;
      clear.microseconds += c.microseconds / kScreens;
      full.bytes += f.bytes / kScreens;
      full.writes += f.writes / kScreens;
      full.microseconds += f.microseconds / kScreens;
    }
    Print("ClearScreen of a full screen", clear);
    Print("full screen of new text (one WriteText)", full);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
