#pragma once
// Where things live: the system folder (the Windows folder's place), the start
// folder (the working directory) and the data root (the program's own data).
#include <string>
#include <string_view>

namespace zb {

struct Layout;

struct Paths {
  std::string systemDir;  // $ZEMBRA_SYSDIR, else $XDG_CONFIG_HOME/zembra, else ~/.config/zembra
  std::string startDir;   // the working directory at start-up, with a trailing "/"
  std::string dataRoot;   // the program's data folder, with a trailing "/" (from the layout)
  std::string programPath;  // the executable's full path (the window title)

  static Paths FromEnvironment(const Layout& layout);
};

// Joins a folder and a name; "\" in either becomes "/".
std::string JoinPath(std::string_view folder, std::string_view name);
// Turns every "\" into "/".
std::string NormalizeSeparators(std::string_view path);

}  // namespace zb
