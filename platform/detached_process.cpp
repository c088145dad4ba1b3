/*
 * Starts a program through posix_spawnp and tests whether a path can be executed. SpawnSetup
 * prepares the new session and the /dev/null descriptors, StartDetachedProgram gives up with -1 if
 * any of that failed, and a detached thread then reaps the child.
 */
#include "platform/detached_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace zb {

namespace {

// Owns the spawn attributes and file actions for one start.
class SpawnSetup {
 public:
  SpawnSetup() {
    ok_ = posix_spawnattr_init(&attributes_) == 0;
    // The init call stands before ok_ so that it runs even when the attributes failed, because the
    // destructor destroys both objects.
    ok_ = posix_spawn_file_actions_init(&actions_) == 0 && ok_;
    ok_ = ok_ && posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID) == 0;
    for (int fd : {0, 1, 2}) {
      const int mode = fd == 0 ? O_RDONLY : O_WRONLY;
      ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", mode, 0) == 0;
    }
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  bool ok() const { return ok_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

}  // namespace

int StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty()) return -1;
  SpawnSetup setup;
  if (!setup.ok()) return -1;
  // These pointers borrow from the caller's strings, which outlive the spawn call; the closing
  // null marks the end of the list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  if (posix_spawnp(&child, program.c_str(), setup.actions(), setup.attributes(), argv.data(),
                   environ) != 0)
    return -1;
  // Collects the exit status so the child does not linger as a zombie.
  std::thread([child] {
    // The pid is captured by value because this thread outlives the call; a wait interrupted by a
    // signal is retried.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return child;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // Folders can pass the X_OK test too, hence the regular-file check; stat follows symbolic links.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace zb
