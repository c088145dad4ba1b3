#pragma once
// The read-only registry store: REGISTRY.INI in the system folder (section =
// key path, entry = value name, "@" = the key's default value), and a
// built-in lookup of MBROLA voices installed in the standard Linux place.
#include <optional>
#include <string>
#include <string_view>

namespace zb::quiva {

enum class RegistryRoot { LocalMachine };

class RegistryStore {
 public:
  // `systemDir` holds REGISTRY.INI; `mbrolaRoot` is where installed MBROLA
  // voices live ("/usr/share/mbrola/").
  explicit RegistryStore(std::string systemDir, std::string mbrolaRoot = "/usr/share/mbrola/");

  // The path names a key and a value: everything before its last "\" is the
  // key, after it the value name (empty: the default value). Nothing when
  // the key or the value is missing.
  std::optional<std::string> ReadRegistryString(RegistryRoot root, std::string_view path) const;

 private:
  std::optional<std::string> FromFile(std::string_view key, std::string_view value) const;
  std::optional<std::string> InstalledVoice(std::string_view key, std::string_view value) const;

  std::string systemDir_;
  std::string mbrolaRoot_;
};

}  // namespace zb::quiva
