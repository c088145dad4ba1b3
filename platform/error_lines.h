#pragma once
// Lines for the user on standard error: a file skipped or damaged, a log that
// cannot be written, a start-up that failed. Standard error belongs to the
// whole process, so this channel is process-wide too.
//
// While the terminal backend draws the game on the terminal that standard
// error also writes to, a line written then would scribble over the screen
// and vanish with it; such lines are held and written, in order, when the
// terminal is given back.
#include <string_view>

namespace zb {

// Writes the line (UTF-8, no line end) prefixed with the program's name.
void WriteErrorLine(std::string_view line);
// Same, but a line already written (or held) once is not written again.
void WriteErrorLineOnce(std::string_view line);

// Used by the terminal session: hold lines while it shows the game on the
// terminal that standard error writes to, then write what was held.
void HoldErrorLinesWhileTerminalShown(int terminalFd);
void ReleaseHeldErrorLines();

}  // namespace zb
