/*
 * Gives the program's modules their settings, loading the files at the first lookup and again on
 * Reload. FindConfigValue hands out the raw text, while ReadConfigValue cuts it and replaces the
 * root marker; the number and flag readers all build on the latter. The environment's texts are
 * copied at construction and do not change with a Reload.
 */
#include "platform/configuration.h"

#include <cstdlib>
#include <utility>

#include "platform/config_value.h"
#include "platform/file_names.h"
#include "platform/ini_file.h"
#include "platform/layout.h"

namespace zb {

namespace {

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from a null pointer, so an unset variable becomes empty, just
  // like one set to nothing.
  return value != nullptr ? value : "";
}

std::string WithoutTrailingSeparator(std::string_view folder) {
  // Stops at one character so that "/" survives; "/data//" becomes "/data". Otherwise "@\x" would
  // end up with a doubled separator.
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
    folder.remove_suffix(1);
  }
  return std::string(folder);
}

}  // namespace

Configuration::Configuration(Paths paths, EnvironmentSettings environment)
    : paths_(std::move(paths)), environment_(std::move(environment)) {}

Configuration Configuration::FromEnvironment(const Layout& layout, Paths paths) {
  EnvironmentSettings environment;
  environment.speechLog = EnvironmentText("ZEMBRA_SPEECHLOG");
  environment.speechHelper = EnvironmentText("ZEMBRA_SPEECH_HELPER");
  if (environment.speechHelper.empty()) environment.speechHelper = layout.speechHelper;
  environment.mbrolaHost = EnvironmentText("ZEMBRA_MBROLA_HOST");
  environment.programSearchPath = EnvironmentText("PATH");
  return Configuration(std::move(paths), std::move(environment));
}

void Configuration::Reload() { files_.Load(paths_); }

ConfigFiles& Configuration::Files() {
  if (!files_.loaded()) files_.Load(paths_);
  return files_;
}

// Looks at the disk, not at the loaded layers, so it can name a file that Load skipped, such as
// one in UTF-16. The last path is returned even if nothing exists there.
std::string Configuration::ConfigFilePath() const {
  const std::vector<std::string> order = ConfigFiles::SearchOrder(paths_);
  for (const std::string& path : order) {
    if (IsRegularFile(path)) return path;
  }
  return order.back();
}

std::optional<std::string> Configuration::FindConfigValue(std::string_view section,
                                                          std::string_view key) {
  return Files().Find(section, key);
}

std::optional<std::string> Configuration::FindInPlayersFiles(std::string_view section,
                                                             std::string_view key) {
  return Files().FindInPlayersFiles(section, key);
}

std::string Configuration::ReadConfigValue(std::string_view section, std::string_view key) {
  // Must come before NamesCode below, which knows the PROG.* keys only under the section's full
  // name.
  if (section.empty()) section = "ZEMBRA";
  // The cut applies before the marker is replaced, so the returned text can be longer than the
  // capacity once the root is inserted.
  std::string value = CutToCapacity(FindConfigValue(section, key).value_or(""), kValueCapacity);
  // A program or library named with "@" lies under a root that only the
  // player's own files may move.
  std::optional<std::string> configuredRoot = ConfigFiles::NamesCode(section, key)
                                                  ? FindInPlayersFiles("ZEMBRA", "PGMZEMBRA")
                                                  : FindConfigValue("ZEMBRA", "PGMZEMBRA");
  std::string root = CutToCapacity(configuredRoot.value_or(""), kValueCapacity);
  // Without a configured root, "@" names the program's own data folder.
  if (root.empty() || root[0] == '@') root = WithoutTrailingSeparator(paths_.dataRoot);
  // With no configured root and a data root of "/opt/z/", the value "@\voz" gives "/opt/z/voz".
  // Backslashes are turned in values that hold no marker as well.
  return ReplaceRootMarker(value, root);
}

int32_t Configuration::ReadLeadingNumber(std::string_view section, std::string_view key) {
  // A missing key arrives here as empty text and gives 0.
  return LeadingNumber(ReadConfigValue(section, key));
}

int32_t Configuration::ReadNumberOrDefault(std::string_view section, std::string_view key,
                                           int32_t defaultValue) {
  // The default stands in for a missing key and for a malformed value alike: "12a" gives the
  // default here, but 12 from ReadLeadingNumber.
  return NumberOrDefault(ReadConfigValue(section, key), defaultValue);
}

bool Configuration::ReadConfigFlag(std::string_view section, std::string_view key) {
  // A missing key reads as off, because empty text does.
  return ConfigFlag(ReadConfigValue(section, key));
}

const IniFile& Configuration::SystemFile() { return Files().systemFile(); }

}  // namespace zb
