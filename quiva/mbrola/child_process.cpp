/*
 * Runs a child program and exchanges bytes with it over two socket pairs, one per direction. Start
 * leaves our two ends and the process id in the object; WriteAll and ReadAvailable work on them
 * until Stop closes and resets all three. A failed read or write does not end the child's
 * bookkeeping: running() stays true until the caller calls Stop.
 */
#include "quiva/mbrola/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zb::mbrola {
namespace {

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool SocketPair(int fds[2]) { return socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0; }

}  // namespace

bool ChildProcess::Start(const std::vector<std::string>& arguments) {
  Stop();
  if (arguments.empty()) return false;
  int in[2], out[2];
  if (!SocketPair(in)) return false;
  if (!SocketPair(out)) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The sockets are close-on-exec, but the copies made by dup2 are not, so the child keeps just
  // these two as its standard input and output.
  posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copies of the child's ends must go: while out[1] stayed open here, reading would never
  // report the end of output.
  close(in[1]);
  close(out[1]);
  if (status != 0) {
    close(in[0]);
    close(out[0]);
    return false;
  }
  pid_ = pid;
  input_ = in[0];
  output_ = out[0];
  return true;
}

void ChildProcess::Stop() {
  CloseFd(input_);
  CloseFd(output_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Reaps the killed child so that no zombie remains; a signal that interrupts the wait merely
    // repeats it.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

bool ChildProcess::WriteAll(const std::string& text, std::vector<char>& output, int stallMs) {
  size_t written = 0;
  while (written < text.size()) {
    if (input_ < 0) return false;
    pollfd fds[2] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}};
    if (poll(fds, 2, stallMs) <= 0) return false;  // stalled
    // Output is drained before any sending, since a child blocked on its own output would stop
    // reading its input.
    if (fds[1].revents != 0 && ReadAvailable(output, 0) < 0) return false;
    if (fds[0].revents & (POLLERR | POLLHUP)) return false;
    if (fds[0].revents & POLLOUT) {
      // May take only part of the text, so `written` advances by what was accepted and the loop
      // polls again.
      const ssize_t n = send(input_, text.data() + written, text.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (n > 0) written += size_t(n);
    }
  }
  return true;
}

int ChildProcess::ReadAvailable(std::vector<char>& output, int timeoutMs) {
  if (output_ < 0) return -1;
  pollfd fd = {output_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? 0 : -1;
  if (ready == 0) return 0;
  char buffer[16384];
  const ssize_t n = recv(output_, buffer, sizeof(buffer), MSG_DONTWAIT);
  if (n == 0) return -1;  // the child closed its output
  if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
  output.insert(output.end(), buffer, buffer + n);
  return int(n);
}

}  // namespace zb::mbrola
