/*
 * Decides which database file is opened for a requested voice. ResolveDatabase keeps a path to an
 * existing file that lacks the MBROLA signature, and turns anything else into a bare voice name
 * tried in each given folder. DefaultVoiceFolders supplies such a folder list from the
 * environment, the build setting and the library's own position on disk. Nothing is cached, so a
 * call sees the file system and environment as they are then.
 */
#include "quiva/mbrola/voice_locator.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "platform/file_contents.h"
#include "quiva/mbrola/database_format.h"

namespace zb::mbrola {
namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Trailing slashes go first, so "/opt/voices/br1/" gives "br1" and "/" gives an empty name, which
// ResolveDatabase rejects.
std::string LastComponent(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOfThisLibrary() {
  Dl_info info{};
  // dladdr maps the address of this very function to the file it was loaded from, so the answer
  // follows the module that holds this code.
  if (dladdr(reinterpret_cast<void*>(&FolderOfThisLibrary), &info) == 0 || info.dli_fname == nullptr) return {};
  std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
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

std::vector<std::string> DefaultVoiceFolders() {
  std::vector<std::string> folders;
  // A variable set to an empty string is added too; ResolveDatabase skips empty folders.
  if (const char* voices = std::getenv("ZEMBRA_MBROLA_VOICES")) folders.emplace_back(voices);
  if (const char* root = std::getenv("ZEMBRA_DATA_ROOT")) folders.push_back(std::string(root) + "/mbrola");
#ifdef ZB_BUILD_DATA_ROOT
  folders.push_back(std::string(ZB_BUILD_DATA_ROOT) + "/mbrola");
#endif
  const std::string own = FolderOfThisLibrary();
  if (!own.empty()) folders.push_back(own + "/../../data/mbrola");
  return folders;
}

}  // namespace zb::mbrola
