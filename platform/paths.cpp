/*
 * Works out the program's folders from environment variables, the working directory and the link
 * to the running executable, and joins path pieces with forward slashes. FromEnvironment reads the
 * program path before the data root, because DataRoot may derive the share folder from it. File
 * system queries take an error code, so a failed one leads to a fallback value instead of an
 * exception.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zb {
namespace {

// An empty folder becomes "/", the root, so callers must deal with empty input first.
std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// An unset variable and an empty one look the same to the callers.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string SystemDir() {
  std::string explicitDir = EnvOrEmpty("ZEMBRA_SYSDIR");
  if (!explicitDir.empty()) return WithTrailingSlash(NormalizeSeparators(explicitDir));
  std::string configHome = EnvOrEmpty("XDG_CONFIG_HOME");
  if (configHome.empty()) {
    std::string home = EnvOrEmpty("HOME");
    // Without HOME the result is relative: ".config/zembra/" under the working directory.
    configHome = (home.empty() ? std::string() : WithTrailingSlash(home)) + ".config";
  }
  return WithTrailingSlash(configHome) + "zembra/";
}

std::string StartDir() {
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  return error ? std::string("./") : WithTrailingSlash(cwd.string());
}

std::string ProgramPath() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The build tree's data folder when running from the build tree; otherwise
// the installed share folder next to the executable's bin folder.
std::string DataRoot(const std::string& programPath) {
  std::string explicitRoot = EnvOrEmpty("ZEMBRA_DATA_ROOT");
  if (!explicitRoot.empty()) return WithTrailingSlash(NormalizeSeparators(explicitRoot));
#ifdef ZB_BUILD_DATA_ROOT
  if (IsDirectory(ZB_BUILD_DATA_ROOT)) return WithTrailingSlash(ZB_BUILD_DATA_ROOT);
#endif
  // "/opt/app/bin/prog" gives "/opt/app/share/valdorim/". An empty program path gives
  // "../share/valdorim/", relative to the working directory.
  std::filesystem::path exeDir = std::filesystem::path(programPath).parent_path();
  return WithTrailingSlash((exeDir / ".." / "share" / "valdorim").lexically_normal().string());
}

}  // namespace

Paths Paths::FromEnvironment() {
  Paths paths;
  paths.systemDir = SystemDir();
  paths.startDir = StartDir();
  paths.programPath = ProgramPath();
  paths.dataRoot = DataRoot(paths.programPath);
  return paths;
}

std::string NormalizeSeparators(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

// Exactly one "/" between folder and name, whatever either side brings.
std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string left = NormalizeSeparators(folder);
  std::string right = NormalizeSeparators(name);
  // An empty side adds no slash, so an empty folder leaves a relative name relative instead of
  // moving it to the root.
  if (left.empty()) return right;
  if (right.empty()) return left;
  bool leftSlash = left.back() == '/';
  bool rightSlash = right.front() == '/';
  if (leftSlash && rightSlash) return left + right.substr(1);
  if (!leftSlash && !rightSlash) return left + "/" + right;
  return left + right;
}

}  // namespace zb
