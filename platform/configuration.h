#pragma once
// The program's settings in one object, made in main and handed to each
// module at construction: the ZEMBRA.INI layers (config_files.h) read with
// the value rules (config_value.h), and what the environment says, read
// once when the configuration is made.
//
// The files are read on first use and again at each Reload, which the
// modules call at the points where a player's edit must count (each start
// of speech, each link opened); every value is looked up afresh in what was
// read last, so nothing keeps a stale copy of a key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/config_files.h"
#include "platform/paths.h"

namespace zb {

class IniFile;
struct Layout;

// The environment's settings, read once by Configuration::FromEnvironment.
// An empty text means "not set".
struct EnvironmentSettings {
  std::string speechLog;     // $ZEMBRA_SPEECHLOG: the speech log's file
  // $ZEMBRA_SPEECH_HELPER, else the layout's zembra-speech-helper.
  std::string speechHelper;
  // $ZEMBRA_MBROLA_HOST: the helper that runs a configured MBROLA library
  // (unset: the one beside our libraries).
  std::string mbrolaHost;
  std::string programSearchPath;  // $PATH: where the `mbrola` program is looked for
};

class Configuration {
 public:
  // The profile functions' buffer: a value keeps at most 254 characters.
  static constexpr size_t kValueCapacity = 255;

  explicit Configuration(Paths paths, EnvironmentSettings environment = {});
  // The program's configuration: `paths` and the settings of the process's
  // environment, read now.
  static Configuration FromEnvironment(const Layout& layout, Paths paths);

  Configuration(Configuration&&) = default;
  Configuration& operator=(Configuration&&) = default;
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  const Paths& paths() const { return paths_; }
  const EnvironmentSettings& environment() const { return environment_; }

  // Reads the files of the search order again.
  void Reload();
  bool loaded() const { return files_.loaded(); }
  // The first file of the search order that exists (the user's own), else
  // the last one.
  std::string ConfigFilePath() const;

  // The key's value as the files hold it (no marker replaced, not cut), for
  // modules that read their own rules from it: the console's display
  // settings. Nothing when no file has the key.
  std::optional<std::string> FindConfigValue(std::string_view section, std::string_view key);
  // The key's value from the files only the player can change.
  std::optional<std::string> FindInPlayersFiles(std::string_view section, std::string_view key);
  // One value cut to kValueCapacity, with the program-root marker "@"
  // replaced by [ZEMBRA] PGMZEMBRA (for a key that names code, only from the
  // player's own files), or by the data root when that is empty or begins
  // with "@". Empty when no file has the key; an empty section is "ZEMBRA".
  std::string ReadConfigValue(std::string_view section, std::string_view key);
  int32_t ReadLeadingNumber(std::string_view section, std::string_view key);
  int32_t ReadNumberOrDefault(std::string_view section, std::string_view key,
                              int32_t defaultValue);
  bool ReadConfigFlag(std::string_view section, std::string_view key);
  // The system folder's file alone (empty when there is none): the built-in
  // voice's folder keys are read from it only.
  const IniFile& SystemFile();

 private:
  ConfigFiles& Files();

  Paths paths_;
  EnvironmentSettings environment_;
  ConfigFiles files_;
};

}  // namespace zb
