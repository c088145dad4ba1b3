/*
 * Works out the program's folders from environment variables, the working directory and the
 * layout, and holds the slash handling for joining paths. FromEnvironment takes a snapshot: later
 * changes to the environment or the working directory do not reach a Paths already made.
 */
#include "platform/paths.h"

#include "platform/file_names.h"
#include "platform/layout.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zb {
namespace {

// An unset variable and an empty one look the same to callers, so both lead to the next fallback.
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
    // Without HOME this is the relative path ".config", which depends on the working directory.
    configHome = (home.empty() ? std::string() : WithTrailingSlash(home)) + ".config";
  }
  return WithTrailingSlash(configHome) + "zembra/";
}

std::string StartDir() {
  std::error_code error;
  // The error_code form reports failure without throwing, for instance when the working directory
  // has been deleted.
  std::filesystem::path cwd = std::filesystem::current_path(error);
  return error ? std::string("./") : WithTrailingSlash(cwd.string());
}

}  // namespace

Paths Paths::FromEnvironment(const Layout& layout) {
  Paths paths;
  paths.systemDir = SystemDir();
  paths.startDir = StartDir();
  paths.programPath = layout.anchor;
  paths.dataRoot = WithTrailingSlash(NormalizeSeparators(layout.dataRoot));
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
  if (left.empty()) return right;
  // An empty side adds no slash: "a" joined with "" stays "a".
  if (right.empty()) return left;
  bool leftSlash = left.back() == '/';
  bool rightSlash = right.front() == '/';
  if (leftSlash && rightSlash) return left + right.substr(1);
  if (!leftSlash && !rightSlash) return left + "/" + right;
  return left + right;
}

}  // namespace zb
