// Exec to first sample and resident memory: the program in its terminal
// backend (in a pseudo-terminal, as a player over SSH starts it) against
// espeak-ng speaking "VALDORIM", run alternately. Both run with the same
// ALSA setup (the default PCM is ALSA's null device, in a HOME of their own)
// and the same instrument: a preloaded library notes the moment each program
// first hands samples to the PCM. Memory: the program's resident set once it
// waits for the first key, and its peak; espeak-ng's peak (it ends at once).
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

void SetUpChild(const fs::path& work) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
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

Result RunOurs(const fs::path& work) {
  fs::remove(work / "first");
  int master = -1;
  winsize size{25, 80, 0, 0};
  const uint64_t start = NowNs();
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    SetUpChild(work);
    execl(ZB_PROGRAM, ZB_PROGRAM, "--terminal", static_cast<char*>(nullptr));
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
  std::vector<Result> ours, espeak;
  for (int round = 0; round < kRounds; ++round) {
    ours.push_back(RunOurs(work));
    espeak.push_back(RunEspeak(work));
  }
  Report("valdorim", ours);
  Report("espeak-ng", espeak);
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return 0;
}
