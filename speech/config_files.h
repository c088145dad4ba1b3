#pragma once
// ZEMBRA.INI as the front end reads it, in layers: the user's file in the
// system folder, then the one in the start folder, then the default file
// shipped in the data folder. A key is taken from the first file that has
// it, so a user's file of two lines changes those two keys and the rest
// keeps the shipped values. The files are read and parsed once per Load.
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

  // The key's value from the first file holding it; nothing when none does.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The system folder's file alone (empty when it was not read): the voice's
  // folder keys are read from it only.
  const IniFile& systemFile() const;

 private:
  std::vector<IniFile> layers_;  // the files read, in search order
  bool systemFileRead_ = false;  // then it is layers_.front()
  bool loaded_ = false;
};

}  // namespace zb
