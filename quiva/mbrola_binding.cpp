#include "quiva/mbrola_binding.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/file_contents.h"
#include "quiva/mbrola/database_format.h"

namespace {

constexpr const char* kOwnLibrary = "libzembra-mbrola.so";
constexpr const char* kBridgeLibrary = "libzembra-mbrola-bridge.so";

// One row per slot, in the order the slots are resolved; each row stores
// the address dlsym found into its slot with the slot's own type.
struct EntryPoint {
  const char* name;
  void (*store)(MbrolaLibrary& library, void* address);
};

#define ZB_MBROLA_SLOT(name)                                          \
  EntryPoint {                                                        \
    #name, [](MbrolaLibrary& library, void* address) {                \
      library.name = reinterpret_cast<decltype(library.name)>(address); \
    }                                                                 \
  }

constexpr EntryPoint kRequiredEntryPoints[] = {
    ZB_MBROLA_SLOT(init_MBR),           ZB_MBROLA_SLOT(init_rename_MBR),
    ZB_MBROLA_SLOT(write_MBR),          ZB_MBROLA_SLOT(flush_MBR),
    ZB_MBROLA_SLOT(read_MBR),           ZB_MBROLA_SLOT(readtype_MBR),
    ZB_MBROLA_SLOT(close_MBR),          ZB_MBROLA_SLOT(reset_MBR),
    ZB_MBROLA_SLOT(lastError_MBR),      ZB_MBROLA_SLOT(lastErrorStr_MBR),
    ZB_MBROLA_SLOT(setNoError_MBR),     ZB_MBROLA_SLOT(getNoError_MBR),
    ZB_MBROLA_SLOT(setFreq_MBR),        ZB_MBROLA_SLOT(getFreq_MBR),
    ZB_MBROLA_SLOT(setVolumeRatio_MBR), ZB_MBROLA_SLOT(getVolumeRatio_MBR),
    ZB_MBROLA_SLOT(getVersion_MBR),     ZB_MBROLA_SLOT(getDatabaseInfo_MBR),
    ZB_MBROLA_SLOT(setParser_MBR),      ZB_MBROLA_SLOT(init_Phone),
    ZB_MBROLA_SLOT(reset_Phone),        ZB_MBROLA_SLOT(close_Phone),
    ZB_MBROLA_SLOT(appendf0_Phone),
};
constexpr EntryPoint kOptionalEntryPoint = ZB_MBROLA_SLOT(resetError_MBR);
#undef ZB_MBROLA_SLOT

void ClearSlots(MbrolaLibrary& library) { library = MbrolaLibrary{}; }

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

// True when a folder of the search path holds an executable `mbrola`.
bool MbrolaProgramOnPath(const std::string& programPath) {
  std::string path = programPath;
  if (path.empty()) {
    const char* env = std::getenv("PATH");
    path = env != nullptr ? env : "";
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    if (folder.empty()) folder = ".";
    if (IsExecutableFile(folder + "/mbrola")) return true;
    start = end + 1;
  }
  return false;
}

// An installed MBROLA voice: an existing file that is not one of our own
// generated databases (those are read by our library directly).
bool IsInstalledMbrolaVoice(const std::string& databasePath) {
  std::FILE* file = zb::OpenRegularFile(databasePath);
  if (file == nullptr) return false;
  char magic[sizeof(zb::mbrola::kDatabaseMagic)] = {};
  const size_t read = std::fread(magic, 1, sizeof(magic), file);
  std::fclose(file);
  return read < sizeof(magic) || std::memcmp(magic, zb::mbrola::kDatabaseMagic, sizeof(magic)) != 0;
}

std::string OwnLibraryPath(const MbrolaSearch& search, const char* fileName) {
  if (!search.libraryFolder.empty()) return search.libraryFolder + "/" + fileName;
#ifdef ZB_MBROLA_LIBRARY_DIR
  std::string built = std::string(ZB_MBROLA_LIBRARY_DIR) + "/" + fileName;
  if (IsRegularFile(built)) return built;
#endif
  return fileName;  // the dynamic loader's own search
}

bool Resolve(MbrolaLibrary& library, void* handle) {
  for (const EntryPoint& entry : kRequiredEntryPoints) {
    void* address = dlsym(handle, entry.name);
    if (address == nullptr) return false;
    entry.store(library, address);
  }
  kOptionalEntryPoint.store(library, dlsym(handle, kOptionalEntryPoint.name));
  return true;
}

bool Open(MbrolaLibrary& library, const std::string& path) {
  ClearSlots(library);
  // A FIFO or device named as the library would hold dlopen in open() for
  // ever; a name without a slash is the dynamic loader's own search.
  if (path.find('/') != std::string::npos && !IsRegularFile(path)) {
    std::fprintf(stderr, "Quiva: %s is not a regular file\n", path.c_str());
    return false;
  }
  // RTLD_LOCAL keeps two libraries' identical entry-point names apart.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "Quiva: %s\n", why != nullptr ? why : path.c_str());
    return false;
  }
  if (!Resolve(library, handle)) {
    dlclose(handle);
    ClearSlots(library);
    return false;
  }
  library.handle = handle;
  return true;
}

}  // namespace

bool LoadMbrola(MbrolaLibrary& library, const MbrolaSearch& search) {
  UnloadMbrola(library);
  std::string path;
  std::string_view why;
  if (!search.configuredLibrary.empty()) {
    path = search.configuredLibrary;
    why = "named in ZEMBRA.INI";
  } else if (IsInstalledMbrolaVoice(search.databasePath) &&
             MbrolaProgramOnPath(search.programPath)) {
    path = OwnLibraryPath(search, kBridgeLibrary);
    why = "the installed mbrola program";
  } else {
    path = OwnLibraryPath(search, kOwnLibrary);
    why = "our own synthesiser";
  }
  if (!Open(library, path)) {
    std::fprintf(stderr, "Quiva: no usable MBROLA library at %s\n", path.c_str());
    return false;
  }
  std::fprintf(stderr, "Quiva: MBROLA library %s (%.*s)\n", path.c_str(),
               static_cast<int>(why.size()), why.data());
  return true;
}

void UnloadMbrola(MbrolaLibrary& library) {
  if (library.handle != nullptr) dlclose(library.handle);
  ClearSlots(library);
}
