#pragma once
// The Quiva engine's settings: the MBROLA database, the folder and base name
// of the language files, read once at start-up from [QUIVATTS].
#include <functional>
#include <string>
#include <string_view>

namespace zb::quiva {

class RegistryStore;

struct QuivaSettings {
  std::string database;  // MBROLA database name or path; "br4" by default
  std::string folder;    // language files' folder, ending in "/"
  std::string baseName;  // "portug" by default
  std::string rulesFile, exceptionsFile, abbreviationsFile, prosodyFile, diphonesFile;
  std::string library;   // [QUIVATTS] BIBLIOTECA: the MBROLA library to load, may be empty
};

// One value of ZEMBRA.INI (root marker replaced), empty when missing.
using ConfigReader = std::function<std::string(std::string_view section, std::string_view key)>;

// `dataRoot` ends in "/"; its "quiva/" folder holds the shipped language
// files and stands in when no folder is configured or found.
QuivaSettings LoadQuivaSettings(const ConfigReader& readConfig, const RegistryStore& registry,
                                const std::string& dataRoot);

}  // namespace zb::quiva
