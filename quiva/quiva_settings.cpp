/*
 * Reads the [QUIVATTS] values and builds from them the full names of the five language files, with
 * defaults for what is missing. Only the library name may stay empty.
 */
#include "quiva/quiva_settings.h"


#include "platform/file_names.h"
#include "platform/paths.h"
#include "quiva/registry.h"

namespace zb::quiva {
namespace {

constexpr std::string_view kVoiceKey = "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\";

std::string FolderWithSlash(const std::string& folder) {
  return WithTrailingSlash(NormalizeSeparators(folder));
}

// With no folder configured, the folder of the installed br4 voice, but
// only when it holds our language files (an MBROLA voice installed under
// /usr/share/mbrola does not); otherwise the data root's Quiva folder.
std::string DefaultFolder(const RegistryStore& registry, const std::string& dataRoot,
                          const std::string& baseName) {
  const std::string shipped = dataRoot + "quiva/";
  const auto voice = registry.ReadRegistryString(RegistryRoot::LocalMachine, kVoiceKey);
  // The last three characters, the voice's own name, are cut off below: "C:\Mbrola\br4" leaves
  // "C:\Mbrola\". A text of three characters or fewer names no folder, so the shipped one is used.
  if (!voice || voice->size() <= 3) return shipped;
  const std::string folder = FolderWithSlash(voice->substr(0, voice->size() - 3));
  // Only the rules file is looked for; the other four are taken to be beside it.
  return IsRegularFile(folder + baseName + ".nrl") ? folder : shipped;
}

}  // namespace

QuivaSettings LoadQuivaSettings(const ConfigReader& readConfig, const RegistryStore& registry,
                                const std::string& dataRoot) {
  QuivaSettings settings;
  settings.database = readConfig("QUIVATTS", "MBROLA_DB");
  std::string folder = readConfig("QUIVATTS", "DIR");
  settings.baseName = readConfig("QUIVATTS", "BASE");
  settings.library = readConfig("QUIVATTS", "BIBLIOTECA");
  if (settings.database.empty()) settings.database = "br4";
  // Must be settled before DefaultFolder, which looks for a rules file of this name.
  if (settings.baseName.empty()) settings.baseName = "portug";
  if (folder.empty()) folder = DefaultFolder(registry, dataRoot, settings.baseName);
  settings.folder = FolderWithSlash(folder);
  const std::string stem = settings.folder + settings.baseName;
  settings.rulesFile = stem + ".nrl";
  settings.exceptionsFile = stem + ".exc";
  settings.abbreviationsFile = stem + ".abr";
  settings.prosodyFile = stem + ".pro";
  settings.diphonesFile = stem + ".dfn";
  return settings;
}

}  // namespace zb::quiva
