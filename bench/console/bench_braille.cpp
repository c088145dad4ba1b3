// Braille display latency: from a change of the console (a written line,
// then the pump every wait makes) to the moment BrlAPI's write of the new
// line has returned, through a real BRLTTY named by BRLAPI_HOST (see
// braille_display.sh). Without a server it says so and measures nothing.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "platform/braille/brlapi_display.h"
#include "platform/headless/headless.h"

namespace {

using Clock = std::chrono::steady_clock;

struct WriteSignal {
  std::mutex mutex;
  std::condition_variable written;
  int count = 0;
  Clock::time_point last;
};

}  // namespace

int main() {
  zb::HeadlessPlatform platform;
  zb::Paths paths;
  zb::Configuration configuration(paths);
  zb::Console console(platform, configuration);
  zb::BrlapiDisplay display([&platform](const zb::Event& event) { platform.PostEvent(event); });
  WriteSignal signal;
  display.SetOnWritten([&signal] {
    std::lock_guard lock(signal.mutex);
    ++signal.count;
    signal.last = Clock::now();
    signal.written.notify_all();
  });
  console.keyboard().SetBrailleDisplay(&display);
  // BRLTTY serves its API once its start-up message is gone.
  for (int i = 0; i < 100 && display.Poll() == 0; ++i) {
    if (i % 10 == 0) display.Connect();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    console.events().PumpMessages();
  }
  if (display.Poll() == 0) {
    std::printf("braille display: no BrlAPI server (BRLAPI_HOST); skipped\n");
    console.keyboard().SetBrailleDisplay(nullptr);
    return 0;
  }
  // A freshly started BRLTTY stalls its API once about a second after it
  // links it (one write of some 440 ms); a player's BRLTTY has long been
  // running, so the measure starts after 3 s. 10 ms between changes, as a
  // player's keys come.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  console.events().PumpMessages();
  constexpr int kWarmUp = 20;
  std::vector<double> samples;
  for (int i = 0; i < kWarmUp + 300; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int before = 0;
    {
      std::lock_guard lock(signal.mutex);
      before = signal.count;
    }
    const auto start = Clock::now();
    console.screen().WriteText("\r\nlinha " + std::to_string(i));
    console.events().PumpMessages();
    std::unique_lock lock(signal.mutex);
    if (!signal.written.wait_for(lock, std::chrono::seconds(2), [&] { return signal.count > before; }))
      continue;
    if (i >= kWarmUp)
      samples.push_back(std::chrono::duration<double, std::micro>(signal.last - start).count());
  }
  console.keyboard().SetBrailleDisplay(nullptr);
  if (samples.empty()) {
    std::printf("braille display: no write came back\n");
    return 1;
  }
  std::sort(samples.begin(), samples.end());
  const auto over50ms = std::count_if(samples.begin(), samples.end(), [](double us) { return us > 50000; });
  std::printf("console change to display write  median %8.1f us   p99 %8.1f us   max %8.1f us   "
              "(%zu samples, %zd over 50 ms)\n",
              samples[samples.size() / 2], samples[samples.size() * 99 / 100], samples.back(),
              samples.size(), over50ms);
  return 0;
}
