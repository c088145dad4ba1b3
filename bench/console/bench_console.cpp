// Console figures: characters per second through WriteText (no drawing),
// and the time of a full 80 x 25 repaint with the SDL software renderer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_buffer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set, so the difference is true elapsed
// time.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A platform whose window draws nothing: the cost measured is the console's.
class NullWindow : public zb::Window {
 public:
  // Reports success without touching the cell metrics, which keep whatever the caller put there.
  bool Create(const zb::WindowRequest&, zb::CellMetrics&) override { return true; }
  void Destroy() override {}
  bool IsOpen() const override { return true; }
  zb::PixelRect WorkArea() const override { return {0, 0, 1024, 734}; }
  void SetTitle(std::string_view) override {}
  void DrawRun(int32_t, int32_t, std::string_view, zb::Rgb, zb::Rgb, uint8_t, uint8_t) override {}
  void ScrollUpOneRow(int32_t, int32_t, int32_t, int32_t, zb::Rgb) override {}
  void Present() override {}
  bool ActiveAndAboveBottom(int32_t) const override { return true; }
  void ShowCaret(int32_t, int32_t, int32_t, int32_t) override {}
  void HideCaret() override {}
  void CaptureForMagnifier() override {}
  void ShowMagnified(const zb::PixelRect&) override {}
  void EndMagnifier() override {}
};

// Refuses each stream with NoDevice and never reports one open, so no slot is ever taken or given
// back.
class NullAudio : public zb::AudioDevice {
 public:
  zb::AudioOpenResult OpenStream(const zb::AudioFormat&) override { return zb::AudioOpenResult::NoDevice; }
  void CloseStream() override {}
  bool StreamOpen() const override { return false; }
  void QueueSlot(const uint8_t*, size_t, uintptr_t) override {}
  void Reset() override {}
  void Beep() override {}
  void PlayLoopingTone(uint32_t, uint32_t) override {}
};

class NullClipboard : public zb::Clipboard {
 public:
  bool SetText(std::string_view) override { return true; }
  bool GetText(std::string&) override { return false; }
};

// Time stands still at 0 and Sleep returns at once, so a loop that waits for this clock to advance
// would not end.
class NullClock : public zb::Clock {
 public:
  zb::LocalDateTime Local() const override { return {}; }
  zb::LocalDateTime Utc() const override { return {}; }
  uint64_t Milliseconds() const override { return 0; }
  void Sleep(uint32_t) override {}
};

// Owns its four null devices and hands out references to them, so it must outlive whatever uses
// those. Posted events are dropped, polling finds nothing, and both waits return at once.
class NullPlatform : public zb::Platform {
 public:
  zb::Window& window() override { return window_; }
  zb::AudioDevice& audio() override { return audio_; }
  zb::Clipboard& clipboard() override { return clipboard_; }
  zb::Clock& clock() override { return clock_; }
  void PostEvent(const zb::Event&) override {}
  bool PollEvent(zb::Event&) override { return false; }
  void WaitEvent() override {}
  void WaitEventFor(uint32_t) override {}
  zb::Modifiers modifiers() const override { return {}; }

 private:
  NullWindow window_;
  NullAudio audio_;
  NullClipboard clipboard_;
  NullClock clock_;
};

// Takes the damage calls that ScreenBuffer::Write needs a receiver for and ignores them, which
// leaves only the cost of the buffer itself.
class NoDamage : public zb::ScreenDamage {
 public:
  void DrawCells(int32_t, int32_t, int32_t) override {}
  void ScrollDisplay() override {}
  void Beep() override {}
};

// Game-like text: lines of 20 to 79 characters ending in CR LF, so every
// line scrolls the full screen once the bottom is reached.
std::string SampleText(size_t bytes) {
  std::string text;
  const std::string words = "A populacao e de 100. Voce comprou 12 alqueires de terra. ";
  size_t line = 0;
  // Only whole lines are added, so the text can run past `bytes` by up to 80 characters.
  while (text.size() < bytes) {
    // Steps of 37 modulo 60 go through all 60 lengths before repeating: 20, 57, 34 and so on. The
    // text is the same on every run.
    const size_t length = 20 + (line * 37) % 60;
    // Each line starts one character further into the words, so neighbouring lines differ.
    for (size_t i = 0; i < length; ++i) text += words[(line + i) % words.size()];
    text += "\r\n";
    ++line;
  }
  return text;
}

// Times the same text twice: first through a bare ScreenBuffer, then through a whole console on
// the null platform. The gap between the two figures is what the console layers add.
void BenchWriteText() {
  const std::string text = SampleText(1 << 20);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  constexpr int kRounds = 200;

  zb::ScreenBuffer screen;
  screen.Create(0x0F);
  NoDamage none;
  Clock::time_point start = Clock::now();
  // Each round writes the text in pieces of at most 65535 bytes. The text is slightly over 1 MiB,
  // so that makes 16 full pieces and a short last one.
  for (int round = 0; round < kRounds; ++round)
    for (size_t at = 0; at < text.size(); at += 65535)
      screen.Write(bytes + at, std::min<size_t>(65535, text.size() - at), 0x0F, none);
  double seconds = SecondsSince(start);
  // The count includes the CR and LF of each line.
  std::printf("screen buffer write (model only):      %8.1f million chars/s\n",
              kRounds * text.size() / seconds / 1e6);

  NullPlatform platform;
  zb::Paths paths;
  paths.systemDir = "/nonexistent";
  zb::Configuration configuration(paths);
  zb::Console console(platform, configuration);
  constexpr int kConsoleRounds = 20;
  // The clock restarts here so that setting up the platform and console is not counted.
  start = Clock::now();
  for (int round = 0; round < kConsoleRounds; ++round) console.screen().WriteText(text);
  seconds = SecondsSince(start);
  std::printf("TextScreen::WriteText (null window, one repaint per write):%8.1f million chars/s\n",
              kConsoleRounds * text.size() / seconds / 1e6);
}

// Takes a copy, so the caller's order stays as it was. The list must not be empty; with an even
// count the upper of the two middle values is returned, index 150 of 300.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Times repaints through a real SDL window platform, one layout after the other on the same
// console.
void BenchRepaint() {
  // The last argument 0 keeps a value already in the environment, so another driver can be chosen
  // from outside. These must be set before the platform is created below.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<zb::Platform> platform = zb::CreateWindowPlatform();
  if (!platform) {
    std::printf("full repaint: no SDL window available, skipped\n");
    return;
  }
  zb::Paths paths;
  paths.systemDir = "/nonexistent";
  zb::Configuration configuration(paths);
  // Declared after the platform, so it is destroyed first and never outlives it.
  zb::Console console(*platform, configuration);
  // A full screen of text in two layouts: one colour per row, and a
  // different colour every cell (2000 runs, the worst case).
  const std::string line = SampleText(100).substr(0, 80);
  for (int row = 0; row < 25; ++row)
    console.screen().WriteText(line.substr(0, row == 24 ? 79 : 80));
  constexpr int kRepaints = 300;
  for (const bool perCell : {false, true}) {
    if (perCell) {
      console.screen().MoveCursor(1, 1);
      // Stops after 1999 cells, leaving the bottom right one alone, so no character is written
      // there that could make the screen scroll.
      for (int cell = 0; cell < 80 * 25 - 1; ++cell) {
        // Colours run from 1 to 15 and start over, so two neighbouring cells never share one: cell
        // 14 gets 15, cell 15 gets 1.
        console.screen().SetTextColour(static_cast<uint8_t>(cell % 15 + 1));
        console.screen().SetBackColour(static_cast<uint8_t>(cell / 80 % 8));
        console.screen().WriteChar(static_cast<uint8_t>('A' + cell % 26));
      }
    }
    std::vector<double> times;
    // Repeated for each layout, because the second brings colours and characters that the first
    // did not draw.
    for (int i = 0; i < 20; ++i) console.window().RepaintWindow();  // glyph cache warm-up
    for (int i = 0; i < kRepaints; ++i) {
      // Each repaint is timed by itself, since a total would give neither the median nor the
      // maximum.
      const Clock::time_point start = Clock::now();
      console.window().RepaintWindow();
      times.push_back(SecondsSince(start) * 1e3);
    }
    std::printf("full 80x25 repaint, %s: median %.3f ms, max %.3f ms\n",
                perCell ? "a colour per cell (2000 runs)" : "one colour per row (25 runs)",
                Median(times), *std::max_element(times.begin(), times.end()));
  }
}

}  // namespace

// The null-window figures come first and need no SDL. A skipped repaint still ends with exit code
// 0.
int main() {
  BenchWriteText();
  BenchRepaint();
  return 0;
}
