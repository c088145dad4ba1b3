// Exec to first sample and resident memory: the program in its terminal
// backend (in a pseudo-terminal, as a player over SSH starts it) and in its
// window (on an X server of the benchmark's own, Xvfb, its sound on ALSA as
// the terminal's) against espeak-ng speaking "VALDORIM", run in turns. Both run with the same
// ALSA setup (the default PCM is ALSA's null device, in a HOME of their own)
// and the same instrument: a preloaded library notes the moment each program
// first hands samples to the PCM. Memory: the program's resident set once it
// waits for the first key, and its peak; espeak-ng's peak (it ends at once).
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kRounds = 10;

struct Result {
  double firstSampleMs = -1;
  double idleMb = -1;
  double peakMb = -1;
};

uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t ReadNumber(const fs::path& path) {
  std::ifstream file(path);
  uint64_t value = 0;
  file >> value;
  return value;
}

double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return -1;
}

// The window's X server: Xvfb names its display on a pipe when it is ready.
struct XServer {
  pid_t pid = 0;
  std::string display;
};

XServer StartXvfb() {
  XServer server;
  int named[2];
  if (pipe(named) != 0) return server;
  server.pid = fork();
  if (server.pid == 0) {
    close(named[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 2);
    const std::string fd = std::to_string(named[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(named[1]);
  char number[16] = {};
  const ssize_t n = server.pid > 0 ? read(named[0], number, sizeof number - 1) : 0;
  close(named[0]);
  if (n > 0) server.display = ":" + std::string(number, std::strcspn(number, "\n"));
  return server;
}

void SetUpChild(const fs::path& work, const std::string& display = "") {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  if (!display.empty()) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
  }
  setenv("HOME", work.c_str(), 1);
  setenv("ZEMBRA_SYSDIR", (work / "sys").c_str(), 1);
  setenv("LD_PRELOAD", ZB_FIRST_SAMPLE_SHIM, 1);
  setenv("ZB_FIRST_SAMPLE_FILE", (work / "first").c_str(), 1);
  if (chdir(work.c_str()) != 0) _exit(127);
}

// Waits up to `seconds` for the shim's note; the time from `start`, in ms.
double WaitFirstSample(const fs::path& work, uint64_t start, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (uint64_t at = ReadNumber(work / "first"); at != 0) return (at - start) / 1e6;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

// `display` empty: the terminal backend; else the window on that display.
Result RunOurs(const fs::path& work, const std::string& display) {
  fs::remove(work / "first");
  int master = -1;
  winsize size{25, 80, 0, 0};
  const uint64_t start = NowNs();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    SetUpChild(work, display);
    if (display.empty()) {
      execl(ZB_PROGRAM, ZB_PROGRAM, "--terminal", static_cast<char*>(nullptr));
    } else {
      execl(ZB_PROGRAM, ZB_PROGRAM, static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  Result result;
  if (pid < 0) return result;
  std::thread reader([master] {
    char bytes[4096];
    while (read(master, bytes, sizeof bytes) > 0) {
    }
  });
  result.firstSampleMs = WaitFirstSample(work, start, 10);
  // The title is spoken; the program then waits for a key.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  result.idleMb = ResidentMb(pid);
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.peakMb = usage.ru_maxrss / 1024.0;
  close(master);
  reader.join();
  return result;
}

Result RunEspeak(const fs::path& work) {
  fs::remove(work / "first");
  const uint64_t start = NowNs();
  pid_t pid = fork();
  if (pid == 0) {
    SetUpChild(work);
    execlp("espeak-ng", "espeak-ng", "-v", "pt-br", "VALDORIM", static_cast<char*>(nullptr));
    _exit(127);
  }
  Result result;
  if (pid < 0) return result;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.firstSampleMs = ReadNumber(work / "first") ? (ReadNumber(work / "first") - start) / 1e6 : -1;
  result.peakMb = usage.ru_maxrss / 1024.0;
  return result;
}

void Report(const char* who, std::vector<Result> runs) {
  auto column = [&](double Result::*field) {
    std::vector<double> values;
    for (const Result& r : runs)
      if (r.*field >= 0) values.push_back(r.*field);
    std::sort(values.begin(), values.end());
    return values;
  };
  auto first = column(&Result::firstSampleMs);
  auto idle = column(&Result::idleMb);
  auto peak = column(&Result::peakMb);
  if (first.empty()) {
    std::printf("%-10s no sample reached the PCM\n", who);
    return;
  }
  std::printf("%-10s exec to first sample: median %5.1f ms, best %5.1f ms (%zu runs)", who,
              first[first.size() / 2], first.front(), first.size());
  if (!idle.empty()) std::printf("; idle resident %4.1f MB", idle[idle.size() / 2]);
  if (!peak.empty()) std::printf("; peak resident %4.1f MB", peak[peak.size() / 2]);
  std::printf("\n");
}

}  // namespace

int main() {
  const fs::path work = fs::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
  fs::create_directories(work / "sys");
  std::ofstream(work / ".asoundrc") << "pcm.!default { type null }\n";
  const XServer x = StartXvfb();
  if (x.display.empty()) std::printf("no Xvfb: the window is not measured\n");
  std::vector<Result> terminal, window, espeak;
  for (int round = 0; round < kRounds; ++round) {
    terminal.push_back(RunOurs(work, ""));
    if (!x.display.empty()) window.push_back(RunOurs(work, x.display));
    espeak.push_back(RunEspeak(work));
  }
  if (x.pid > 0) {
    kill(x.pid, SIGTERM);
    waitpid(x.pid, nullptr, 0);
  }
  Report("terminal", terminal);
  if (!window.empty()) Report("window", window);
  Report("espeak-ng", espeak);
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return 0;
}
