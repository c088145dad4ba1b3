// Painting figures of the SDL window backend: one run drawn and presented, a
// full 80 x 25 repaint (one run per row, and one run per cell in a different
// colour each), a one-row scroll, each followed by Present. Runs on whatever
// SDL_VIDEODRIVER says (offscreen when unset); run it under Xvfb with
// SDL_VIDEODRIVER=x11 for the X figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kColumns = 80, kRows = 25;
constexpr int kRepeats = 200;

struct Figures {
  double median = 0, worst = 0;  // milliseconds
};

Figures Measure(const std::function<void(int)>& step) {
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    auto start = Clock::now();
    step(i);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

void Print(const char* what, const Figures& figures) {
  std::printf("%-44s median %7.3f ms   worst %7.3f ms\n", what, figures.median, figures.worst);
}

zb::Rgb ColourOf(int index) {
  return {static_cast<uint8_t>(index * 37), static_cast<uint8_t>(index * 91),
          static_cast<uint8_t>(255 - index * 53)};
}

void DrainEvents(zb::Platform& platform) {
  zb::Event event;
  while (platform.PollEvent(event)) {
  }
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<zb::SdlPlatform> platform = zb::SdlPlatform::Create();
  if (!platform) return 1;
  zb::WindowRequest request;
  request.title = "bench_window";
  request.charWidth = 13;  // 80 x 25 cells of 13 x 28 pixels: 1040 x 700
  request.charHeight = 28;
  zb::CellMetrics metrics;
  zb::Window& window = platform->window();
  if (!window.Create(request, metrics)) return 1;
  DrainEvents(*platform);
  std::printf("video driver %s, cells %d x %d pixels\n", SDL_GetCurrentVideoDriver(),
              metrics.cellWidth, metrics.cellHeight);

  const std::string line = "Linha escrita: o valor da terra subiu para 1234 moedas.";
  const std::string row(kColumns, 'W');
  Print("one run of 55 cells + Present", Measure([&](int i) {
          window.DrawRun(0, i % kRows, line, ColourOf(i), {0, 0, 0}, 15, 0);
          window.Present();
        }));
  Print("full repaint, 25 runs + Present", Measure([&](int i) {
          for (int32_t r = 0; r < kRows; ++r) {
            window.DrawRun(0, r, row, ColourOf(i + r), {0, 0, 128}, 15, 1);
          }
          window.Present();
        }));
  Print("full repaint, 2000 one-cell runs + Present", Measure([&](int i) {
          for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
              const std::string_view cell(&row[0], 1);
              window.DrawRun(c, r, cell, ColourOf(i + r + c), ColourOf(i + 2 * c + r), 15, 1);
            }
          }
          window.Present();
        }));
  Print("scroll up one row + Present", Measure([&](int i) {
          window.ScrollUpOneRow(0, 0, kColumns, kRows, ColourOf(i));
          window.Present();
        }));
  Print("caret moved (show) ", Measure([&](int i) {
          window.ShowCaret((i % kColumns) * metrics.cellWidth, 3 * metrics.cellHeight,
                           metrics.cellWidth, 3);
        }));
  DrainEvents(*platform);
  return 0;
}
