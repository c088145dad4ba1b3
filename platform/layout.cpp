/*
 * Works out from the real path of one file where the data, the window module, the libraries and
 * the speech helper lie, and checks that they are there. Layout::Find compares the file's folder
 * with the installed folder names, walks upwards for the marker file, and has InstalledLayout or
 * FromMarker fill in a Layout. CheckData and CheckProgramFiles work on the paths in that Layout,
 * so they come after a successful Find. LayoutForMain runs the steps in that order and prints the
 * first problem. Problems travel as text, either in an error string beside an empty optional or as
 * a returned string that is empty when all is well.
 */
#include "platform/layout.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_contents.h"
#include "platform/file_names.h"

// The installed tree's folders, relative to the prefix (CMake passes the
// values its install rules use).
#ifndef ZB_INSTALL_GAMES_DIR
#define ZB_INSTALL_GAMES_DIR "games"
#endif
#ifndef ZB_INSTALL_BIN_DIR
#define ZB_INSTALL_BIN_DIR "bin"
#endif
#ifndef ZB_INSTALL_PRIVATE_DIR
#define ZB_INSTALL_PRIVATE_DIR "lib/games/valdorim"
#endif
#ifndef ZB_INSTALL_DATA_DIR
#define ZB_INSTALL_DATA_DIR "share/games/valdorim"
#endif

namespace zb {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxMarkerBytes = 4096;
constexpr size_t kMaxDataListBytes = size_t{1} << 20;
// The marker is looked for this many folders up from the executable's own
// (build/tools/speech-helper/zembra-speech-helper is two below the root).
constexpr int kMarkerSearchDepth = 4;
constexpr const char* kWindowModuleName = "zb_window.so";
constexpr const char* kSpeechHelperName = "zembra-speech-helper";
constexpr const char* kMbrolaLibraryName = "libzembra-mbrola.so";
constexpr const char* kMbrolaBridgeName = "libzembra-mbrola-bridge.so";
constexpr const char* kMbrolaIsolatedName = "libzembra-mbrola-isolated.so";
constexpr const char* kMbrolaHostName = "zembra-mbrola-host";

// The size test keeps the root folder: "/" stays "/", while "a//" becomes "a".
std::string WithoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// A relative path that stays inside the folder it is taken from.
bool IsInnerPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  // Compares whole path components, so "a..b" passes, but "a/../b" is refused even though it would
  // end up inside.
  for (const fs::path& part : fs::path(path)) {
    if (part == "..") return false;
  }
  return true;
}

// Calls `each(key, value)` for every "key=value" line of `text`.
template <typename Each>
void ForEachSetting(std::string_view text, Each each) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still handled: the rest of the text is the line, and the
    // text then becomes empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Splits at the first equals sign, so "data=a=b" gives the key "data" and the value "a=b". A
    // line without one is skipped.
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos) each(line.substr(0, equals), line.substr(equals + 1));
  }
}

// `root` must end in a slash, as BuildTreeRoot returns it, because the marker's name and the
// relative paths are appended directly.
std::optional<Layout> FromMarker(const std::string& root, std::string& error) {
  const std::string marker = root + kBuildTreeMarker;
  const std::optional<std::string> text = ReadWholeFile(marker, kMaxMarkerBytes);
  if (!text) {
    error = marker + " cannot be read";
    return std::nullopt;
  }
  Layout layout;
  layout.kind = Layout::Kind::BuildTree;
  layout.root = root;
  bool damaged = false;
  ForEachSetting(*text, [&](std::string_view key, std::string_view value) {
    // The value is checked before the key is looked at, so an empty or outward path spoils the
    // marker even under an unknown key.
    if (!IsInnerPath(value)) {
      damaged = true;
      return;
    }
    const std::string path = root + std::string(value);
    if (key == "data") layout.dataRoot = WithTrailingSlash(path);
    if (key == "window") layout.windowModule = path;
    if (key == "mbrola") layout.mbrolaLibraryFolder = WithoutSlash(path);
    if (key == "helper") layout.speechHelper = path;
  });
  // Of the keys, "data" alone is required; a part the marker does not name keeps an empty path.
  if (damaged || layout.dataRoot.empty()) {
    error = marker + " is damaged";
    return std::nullopt;
  }
  return layout;
}

std::optional<std::string> BuildTreeRoot(fs::path folder) {
  // Level 0 is the starting folder itself, so a depth of 4 tries that folder and up to three above
  // it. From /t/build/tools/speech-helper these are speech-helper, tools, build and t.
  for (int level = 0; level < kMarkerSearchDepth && !folder.empty(); ++level) {
    const std::string candidate = WithTrailingSlash(folder.string());
    if (IsRegularFile(candidate + kBuildTreeMarker)) return candidate;
    // The file system's root is its own parent; stopping here avoids testing it again.
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

// The prefix when `folder` is one of the installed tree's program folders.
std::optional<std::string> InstalledPrefix(const std::string& folder) {
  for (std::string_view dir : {ZB_INSTALL_GAMES_DIR, ZB_INSTALL_BIN_DIR, ZB_INSTALL_PRIVATE_DIR}) {
    // The leading slash makes the match start at a folder boundary: with the default names
    // "/usr/games" leaves "/usr", while "/opt/mygames" does not match.
    const std::string tail = "/" + std::string(dir);
    if (folder.size() >= tail.size() &&
        folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0) {
      return WithTrailingSlash(folder.substr(0, folder.size() - tail.size()));
    }
  }
  return std::nullopt;
}

// Puts the paths together without looking at the disk; missing files show up in the checks later.
Layout InstalledLayout(const std::string& prefix) {
  Layout layout;
  layout.kind = Layout::Kind::Installed;
  layout.root = prefix;
  layout.dataRoot = WithTrailingSlash(prefix + ZB_INSTALL_DATA_DIR);
  const std::string privateDir = WithTrailingSlash(prefix + ZB_INSTALL_PRIVATE_DIR);
  layout.windowModule = privateDir + kWindowModuleName;
  layout.mbrolaLibraryFolder = WithoutSlash(privateDir);
  layout.speechHelper = privateDir + kSpeechHelperName;
  return layout;
}

// One entry of the data list: "<size> <relative path>".
struct ListedFile {
  uintmax_t size = 0;
  std::string path;
};

std::optional<ListedFile> ParseListLine(std::string_view line) {
  const size_t blank = line.find(' ');
  // The blank must be at index 1 to 20, which gives the size one to twenty characters.
  if (blank == 0 || blank == std::string_view::npos || blank > 20) return std::nullopt;
  ListedFile file;
  for (char c : line.substr(0, blank)) {
    if (c < '0' || c > '9') return std::nullopt;
    file.size = file.size * 10 + static_cast<uintmax_t>(c - '0');
  }
  // Later blanks belong to the name: "12 a b.dat" gives size 12 and path "a b.dat".
  file.path = std::string(line.substr(blank + 1));
  if (!IsInnerPath(file.path)) return std::nullopt;
  return file;
}

// What is wrong with one listed file, or empty.
std::string ListedFileProblem(const std::string& dataRoot, const ListedFile& file) {
  struct stat info {};
  const std::string path = dataRoot + file.path;
  if (stat(path.c_str(), &info) != 0) return file.path + " is missing";
  if (!S_ISREG(info.st_mode)) return file.path + " is not a regular file";
  // Compares sizes without reading the contents. The cast comes after the regular-file test and
  // matches the unsigned listed size.
  if (static_cast<uintmax_t>(info.st_size) != file.size) {
    return file.path + " is damaged (" + std::to_string(info.st_size) + " bytes, " +
           std::to_string(file.size) + " expected)";
  }
  return {};
}

}  // namespace

std::optional<Layout> Layout::Find(const std::string& file, std::string& error) {
  std::error_code failed;
  const fs::path real = fs::weakly_canonical(fs::absolute(file, failed), failed);
  // Both calls above write to `failed`, so the second can overwrite an error of the first; the
  // test for an empty path covers that case.
  if (failed || real.empty()) {
    error = "the location of " + file + " cannot be resolved";
    return std::nullopt;
  }
  const fs::path folder = real.parent_path();
  // An installed tree whose private folder is there wins over a build tree
  // around it (a staging folder inside the build tree); an installed tree
  // without it is still taken as one, so that its missing files are named.
  const std::optional<std::string> prefix = InstalledPrefix(folder.string());
  // Searched for even when a prefix matched, because the choice below needs both answers.
  const std::optional<std::string> root = BuildTreeRoot(folder);
  std::optional<Layout> layout;
  // For a program in /b/bin with the marker in /b, the prefix is "/b/"; if /b has no private
  // folder, the build tree is taken.
  if (prefix && (IsFolder(*prefix + ZB_INSTALL_PRIVATE_DIR) || !root)) {
    layout = InstalledLayout(*prefix);
  } else if (root) {
    layout = FromMarker(*root, error);
  } else {
    error = real.string() + " is neither in a build tree (no " + kBuildTreeMarker +
            " above it) nor in an installed prefix (<prefix>/" ZB_INSTALL_GAMES_DIR
            ", <prefix>/" ZB_INSTALL_BIN_DIR " or <prefix>/" ZB_INSTALL_PRIVATE_DIR ")";
    return std::nullopt;
  }
  // FromMarker has already set `error` here.
  if (!layout) return std::nullopt;
  layout->anchor = real.string();
  // Replaces the data root in both kinds of tree, but a layout must have been found first. An
  // empty variable counts as unset.
  if (const char* explicitRoot = std::getenv("ZEMBRA_DATA_ROOT"); explicitRoot && *explicitRoot) {
    layout->dataRoot = WithTrailingSlash(explicitRoot);
  }
  return layout;
}

std::optional<Layout> Layout::ForThisProgram(std::string& error) {
  std::error_code failed;
  const fs::path exe = fs::read_symlink("/proc/self/exe", failed);
  if (failed) {
    error = "/proc/self/exe cannot be read: " + failed.message();
    return std::nullopt;
  }
  return Find(exe.string(), error);
}

std::string Layout::CheckData() const {
  if (!IsFolder(dataRoot)) return "the data folder " + dataRoot + " is missing";
  const std::string listPath = dataRoot + kDataFileList;
  const FileRead list = ReadRegularFile(listPath, kMaxDataListBytes);
  if (!list.contents) {
    return "the data folder " + dataRoot + " is incomplete: its list of files " + kDataFileList +
           " cannot be read (" + DescribeFileProblem(list, kMaxDataListBytes) + ")";
  }
  std::string first;
  size_t problems = 0, entries = 0;
  std::string_view text = *list.contents;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    const std::optional<ListedFile> file = ParseListLine(line);
    // A malformed line ends the check at once and takes precedence over file problems found before
    // it.
    if (!file) return "the data folder's list of files " + listPath + " is damaged";
    ++entries;
    std::string problem = ListedFileProblem(dataRoot, *file);
    if (problem.empty()) continue;
    if (problems++ == 0) first = std::move(problem);
  }
  // Blank lines are not counted as entries. Without this test a list with no entries would pass,
  // having no problems.
  if (entries == 0) return "the data folder's list of files " + listPath + " is empty";
  if (problems == 0) return {};
  std::string message = "the data folder " + dataRoot + " is damaged: " + first;
  // The first problem is already in the message, so three bad files read as the first "(and 2
  // more)".
  if (problems > 1) message += " (and " + std::to_string(problems - 1) + " more)";
  return message;
}

// Reports the first missing part in the order of the table. The speech helper is not in the table,
// so its absence does not fail this check.
std::string Layout::CheckProgramFiles() const {
  const std::vector<std::pair<std::string, const char*>> parts = {
      {windowModule, "the window module"},
      {mbrolaLibraryFolder + "/" + kMbrolaLibraryName, "the MBROLA-compatible library"},
      {mbrolaLibraryFolder + "/" + kMbrolaBridgeName, "the MBROLA bridge library"},
      {mbrolaLibraryFolder + "/" + kMbrolaIsolatedName, "the isolating MBROLA library"},
      {mbrolaLibraryFolder + "/" + kMbrolaHostName, "the MBROLA library host"},
  };
  for (const auto& [path, what] : parts) {
    if (!IsRegularFile(path)) return std::string(what) + " " + path + " is missing";
  }
  return {};
}

std::optional<Layout> LayoutForMain(const char* program, bool needsData, bool needsProgramFiles) {
  std::string error;
  std::optional<Layout> layout = Layout::ForThisProgram(error);
  // From here an empty `error` means that all went well so far; a data problem therefore skips the
  // check of the program files.
  if (layout && needsData) error = layout->CheckData();
  if (layout && error.empty() && needsProgramFiles) error = layout->CheckProgramFiles();
  if (layout && error.empty()) return layout;
  std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  return std::nullopt;
}

}  // namespace zb
