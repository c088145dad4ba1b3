/*
 * Starts a speech-dispatcher process on a copied configuration inside the object's temporary
 * folder, waits for its socket to appear, then publishes that socket in SPEECHD_ADDRESS. When the
 * copy, the spawn or the wait fails, the constructor returns with pid_ at -1 and the variable
 * untouched. Stop and the destructor rely on the same field, so stopping again after the daemon
 * has ended does nothing.
 */
#include "tests/support/private_speechd.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace zb::test {

namespace fs = std::filesystem;

PrivateSpeechDispatcher::PrivateSpeechDispatcher() {
  const std::string dir = folder();
  std::error_code error;
  fs::copy("/etc/speech-dispatcher", dir + "/conf", fs::copy_options::recursive, error);
  if (error) return;
  // Appending keeps the copied settings. The unnamed stream closes at the end of the statement, so
  // the lines are written before the daemon starts.
  std::ofstream(dir + "/conf/speechd.conf", std::ios::app)
      << "\nAudioOutputMethod \"libao\"\n"
         "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
         "DefaultModule espeak-ng\n";
  // libao looks for this file in the home directory, which is why HOME is replaced below.
  std::ofstream(dir + "/.libao") << "default_driver=null\n";

  // With -s the daemon does not detach, so the spawned pid stays the one to signal and wait for.
  std::vector<std::string> args = {"speech-dispatcher", "-s", "-t", "0", "-C", dir + "/conf",
                                   "-S", dir + "/sock", "-P", dir + "/pid"};
  // These pointers reach into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).starts_with("HOME=")) continue;
    envStrings.emplace_back(*e);
  }
  envStrings.push_back("HOME=" + dir);
  std::vector<char*> envp;
  for (std::string& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "speech-dispatcher", &actions, nullptr, argv.data(),
                                  envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return;
  pid_ = pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(dir + "/sock") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The loop also ends on the deadline, so the socket is tested again.
  if (!fs::exists(dir + "/sock")) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + dir + "/sock").c_str(), 1);
}

PrivateSpeechDispatcher::~PrivateSpeechDispatcher() {
  ::unsetenv("SPEECHD_ADDRESS");
  Stop();
}

void PrivateSpeechDispatcher::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Zero means still running; once the process has ended, this call also reaps it.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
  }
}

}  // namespace zb::test
