#include "quiva/mbrola/voice_locator.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "platform/file_contents.h"
#include "platform/file_names.h"
#include "platform/layout.h"
#include "quiva/mbrola/database_format.h"

namespace zb::mbrola {
namespace {

// Trailing slashes go first, so "/opt/voices/br1/" gives "br1" and "/" gives an empty name, which
// ResolveDatabase rejects.
std::string LastComponent(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The library's own file (or the program's, when the code is linked in).
std::string FileOfThisCode() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FileOfThisCode), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace

bool IsMbrolaVoiceFile(const std::string& path) {
  std::FILE* file = path.empty() ? nullptr : OpenRegularFile(path);
  if (file == nullptr) return false;
  char magic[6] = {};
  const bool read = std::fread(magic, 1, sizeof(magic), file) == sizeof(magic);
  std::fclose(file);
  return read && std::memcmp(magic, "MBROLA", sizeof(magic)) == 0;
}

std::string ResolveDatabase(const std::string& database, const std::vector<std::string>& voiceFolders) {
  // Any other existing file is taken as ours: a damaged one fails to load.
  if (IsRegularFile(database) && !IsMbrolaVoiceFile(database)) return database;
  // Only the last component is used, so a name never reaches outside the
  // voice folders; an installed MBROLA voice's path gives its name.
  const std::string name = LastComponent(database);
  if (name.empty() || name == "." || name == "..") return {};
  for (const std::string& folder : voiceFolders) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + name + "/" + name;
    if (IsRegularFile(candidate)) return candidate;
  }
  return {};
}

std::vector<std::string> DefaultVoiceFolders(const std::string& dataRoot) {
  std::vector<std::string> folders;
  if (const char* voices = std::getenv("ZEMBRA_MBROLA_VOICES")) folders.emplace_back(voices);
  if (!dataRoot.empty()) folders.push_back(dataRoot + "mbrola");
  return folders;
}

std::string DataRootOfThisLibrary() {
  const std::string file = FileOfThisCode();
  std::string error;
  const std::optional<Layout> layout = file.empty() ? std::nullopt : Layout::Find(file, error);
  return layout ? layout->dataRoot : std::string();
}

}  // namespace zb::mbrola
