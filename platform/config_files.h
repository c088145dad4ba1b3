#pragma once
// ZEMBRA.INI as the program reads it, in layers: the user's file in the
// system folder, then the one in the start folder, then the default file
// shipped in the data folder. A key is taken from the first file that has
// it, so a user's file of two lines changes those two keys and the rest
// keeps the shipped values. The files are read and parsed once per Load.
//
// A key that names a program to run or a library to load (NamesCode) is
// taken only from a file that nobody but the player (or root) can change:
// the game may be started from any folder (downloads, a shared folder, a
// USB stick), and a ZEMBRA.INI planted there must not run code. Such a key
// in another file is skipped, with one line on standard error naming the
// file; its other keys count as usual.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace zb {

struct Paths;

class ConfigFiles {
 public:
  // The files in search order.
  static std::vector<std::string> SearchOrder(const Paths& paths);

  // Reads and parses the files of the search order. A missing one is left
  // out; one that is not a regular file or is larger than
  // kMaxConfigFileBytes is left out with a line on standard error.
  void Load(const Paths& paths);
  bool loaded() const { return loaded_; }

  // [QUIVATTS] BIBLIOTECA and the [ZEMBRA] PROG.* keys.
  static bool NamesCode(std::string_view section, std::string_view key);

  // The key's value from the first file holding it (for a key that names
  // code, the first such file only the player can change); nothing when
  // none does.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The key's value from the files only the player can change: what a
  // value naming code is built from (the program root of "@").
  std::optional<std::string> FindInPlayersFiles(std::string_view section,
                                                std::string_view key) const;
  // The system folder's file alone (empty when it was not read): the voice's
  // folder keys are read from it only.
  const IniFile& systemFile() const;

 private:
  struct Layer {
    IniFile file;
    std::string path;
    bool mayNameCode = false;  // only the player or root can change it
  };
  std::vector<Layer> layers_;  // the files read, in search order
  bool systemFileRead_ = false;  // then it is layers_.front()
  bool loaded_ = false;
};

}  // namespace zb
