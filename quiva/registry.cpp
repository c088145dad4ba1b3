/*
 * Resolves registry-style paths to strings in two steps. ReadRegistryString splits the path at its
 * last backslash and asks FromFile first, so an entry in the settings file overrides an installed
 * voice; InstalledVoice is asked only when the file gives nothing. Both work from the two folders
 * set at construction, and no result is kept: the file is read again on each lookup that has a
 * system folder.
 */
#include "quiva/registry.h"

#include <sys/stat.h>

#include "platform/data_file.h"
#include "platform/file_contents.h"
#include "platform/file_names.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

namespace zb::quiva {
namespace {

constexpr size_t kValueCapacity = 4096;
constexpr std::string_view kDatabasesKey = "SOFTWARE\\TCTS\\Mbrola\\databases\\";

// Folds only A to Z, so accented letters and other bytes above 127 must be equal as they stand.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

}  // namespace

RegistryStore::RegistryStore(std::string systemDir, std::string mbrolaRoot)
    : systemDir_(std::move(systemDir)), mbrolaRoot_(std::move(mbrolaRoot)) {}

std::optional<std::string> RegistryStore::ReadRegistryString(RegistryRoot,
                                                             std::string_view path) const {
  const size_t slash = path.rfind('\\');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view key = path.substr(0, slash);
  const std::string_view value = path.substr(slash + 1);
  if (auto found = FromFile(key, value)) return found;
  return InstalledVoice(key, value);
}

std::optional<std::string> RegistryStore::FromFile(std::string_view key,
                                                   std::string_view value) const {
  if (systemDir_.empty()) return std::nullopt;
  const auto contents = ReadDataFile(JoinPath(systemDir_, "REGISTRY.INI"), kMaxConfigFileBytes);
  if (!contents) return std::nullopt;
  const std::string entry = value.empty() ? "@" : std::string(value);
  // Tells an entry with empty text from a missing one, which would both read as the "" default.
  // The first ends the search with an empty string, the second lets InstalledVoice try.
  if (!ProfileKeyPresent(*contents, key, entry)) return std::nullopt;
  return ReadProfileString(*contents, key, entry, "", kValueCapacity);
}

// The default value of SOFTWARE\TCTS\Mbrola\databases\<name> is the voice
// file <root><name>/<name>, or <root><name>, when one is installed.
std::optional<std::string> RegistryStore::InstalledVoice(std::string_view key,
                                                         std::string_view value) const {
  if (!value.empty() || key.size() <= kDatabasesKey.size() ||
      !EqualsIgnoringCase(key.substr(0, kDatabasesKey.size()), kDatabasesKey))
    return std::nullopt;
  const std::string_view name = key.substr(kDatabasesKey.size());
  // Keeps the name a single path component, so the joined path stays directly under the root.
  if (name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
    return std::nullopt;
  // The root is joined as it stands, so it must end in a slash. Lower case is tried second for
  // file systems that tell cases apart: BR1 gives BR1/BR1, BR1, br1/br1, then br1.
  for (const std::string& candidate : {std::string(name), AsciiLower(name)}) {
    for (const std::string& path :
         {mbrolaRoot_ + candidate + "/" + candidate, mbrolaRoot_ + candidate}) {
      if (IsRegularFile(path)) return path;
    }
  }
  return std::nullopt;
}

}  // namespace zb::quiva
