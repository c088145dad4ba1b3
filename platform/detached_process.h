#pragma once
// Starts a program on its own, never through a shell: the arguments reach it
// exactly as given, one string each. The program runs in a new session with
// standard input, output and error on /dev/null (it neither reads the
// player's keys nor draws over a terminal screen). It is never waited for on
// the caller's thread; a background thread collects its exit status.
#include <string>
#include <vector>

namespace zb {

// `program` is looked up on PATH when it holds no "/". Returns the child's
// process id, or -1 when it could not be started.
int StartDetachedProgram(const std::string& program, const std::vector<std::string>& arguments);

// True when `path` names a regular file this process may execute.
bool IsExecutableFile(const std::string& path);

}  // namespace zb
