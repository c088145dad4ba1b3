/*
 * Chooses the MBROLA library for a voice and opens it into the caller's MbrolaLibrary. A
 * configured library is run through the isolating library, with no fallback if that fails.
 * Otherwise the bridge is taken when the voice is an installed one and an mbrola program is found,
 * and our own synthesiser in the remaining cases. Every load first drops what the struct held and
 * ends by writing one line that tells the outcome.
 */
#include "quiva/mbrola_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/error_lines.h"
#include "platform/file_contents.h"
#include "platform/file_names.h"
#include "quiva/mbrola_open.h"
#include "quiva/mbrola/database_format.h"

namespace {

constexpr const char* kOwnLibrary = "libzembra-mbrola.so";
constexpr const char* kBridgeLibrary = "libzembra-mbrola-bridge.so";
constexpr const char* kIsolatingLibrary = "libzembra-mbrola-isolated.so";
constexpr const char* kHostProgram = "zembra-mbrola-host";

// X_OK also holds for a folder that may be entered, so the regular-file test is needed as well.
bool IsExecutableFile(const std::string& path) {
  return !path.empty() && zb::IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

// True when a folder of the search path holds an executable `mbrola`.
bool MbrolaProgramOnPath(const std::string& programPath) {
  std::string path = programPath;
  if (path.empty()) {
    const char* env = std::getenv("PATH");
    path = env != nullptr ? env : "";
  }
  size_t start = 0;
  // The `<=` lets an empty last entry count: "/a:" gives "/a" (end 2), then "" (start 3, equal to
  // the size), and start 4 ends the loop.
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
  // A file too short to hold the magic can't be ours, so it counts as an installed voice, even
  // when empty.
  return read < sizeof(magic) || std::memcmp(magic, zb::mbrola::kDatabaseMagic, sizeof(magic)) != 0;
}

std::string OwnLibraryPath(const MbrolaSearch& search, const char* fileName) {
  if (!search.libraryFolder.empty()) return search.libraryFolder + "/" + fileName;
  return fileName;  // the dynamic loader's own search
}

std::string HostProgram(const MbrolaSearch& search) {
  if (!search.hostProgram.empty()) return search.hostProgram;
  if (const char* named = std::getenv("ZEMBRA_MBROLA_HOST")) return named;
  // The helper lies beside our libraries, in the build tree and installed.
  return OwnLibraryPath(search, kHostProgram);
}

// Our isolating library, told to run the configured one in its helper.
bool OpenIsolated(MbrolaLibrary& library, const MbrolaSearch& search) {
  const std::string path = OwnLibraryPath(search, kIsolatingLibrary);
  if (!OpenMbrolaFile(library, path)) return false;
  const std::string host = HostProgram(search);
  // The entry point is tested before the call because a library may lack it; only a result of 1
  // counts as success.
  if (library.zembra_isolate_MBR != nullptr &&
      library.zembra_isolate_MBR(host.c_str(), search.configuredLibrary.c_str()) == 1) {
    return true;
  }
  // The isolating library is already open here, so a refusal must close it or the caller would
  // keep a handle after a failed load.
  UnloadMbrola(library);
  return false;
}

}  // namespace

bool LoadMbrola(MbrolaLibrary& library, const MbrolaSearch& search) {
  UnloadMbrola(library);
  std::string path;
  std::string_view why;
  if (!search.configuredLibrary.empty()) {
    path = search.configuredLibrary;
    if (!OpenIsolated(library, search)) {
      zb::WriteErrorLine("Quiva: no usable MBROLA library at " + path);
      return false;
    }
    zb::WriteErrorLine("Quiva: MBROLA library " + path + " (named in ZEMBRA.INI, in a helper process)");
    return true;
  }
  // The voice is tested first, so the search path is scanned only for a voice that isn't ours.
  if (IsInstalledMbrolaVoice(search.databasePath) &&
             MbrolaProgramOnPath(search.programPath)) {
    path = OwnLibraryPath(search, kBridgeLibrary);
    why = "the installed mbrola program";
  } else {
    path = OwnLibraryPath(search, kOwnLibrary);
    why = "our own synthesiser";
  }
  if (!OpenMbrolaFile(library, path)) {
    zb::WriteErrorLine("Quiva: no usable MBROLA library at " + path);
    return false;
  }
  zb::WriteErrorLine("Quiva: MBROLA library " + path + " (" + std::string(why) + ")");
  return true;
}

void UnloadMbrola(MbrolaLibrary& library) {
  if (library.handle != nullptr) dlclose(library.handle);
  // The reset drops function pointers into the closed library and nulls the handle, so a second
  // call doesn't close it twice.
  library = MbrolaLibrary{};
}
