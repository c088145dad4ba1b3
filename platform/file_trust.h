#pragma once
// Whether a file could have been written by someone other than the player:
// the test applied to a configuration file before it may name code to run.
#include <string>

namespace zb {

// True when the file and the folder it is in (followed through symbolic
// links to where the file really is) are owned by the player or by root and
// are not writable by group or others. A file that cannot be examined is
// not trusted.
bool OnlyPlayerCanChange(const std::string& path);

}  // namespace zb
