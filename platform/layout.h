#pragma once
// Where the program's own files are: the data root, the window module, the
// MBROLA-compatible libraries and the speech helper. Found once, from the
// location of the running executable (or of one of our libraries), in
// either of the two trees the files can be in:
//   the build tree   a folder above the executable holds the file
//                    "valdorim-build-tree", whose lines "name=relative path"
//                    (written by CMake) place each part; the tree may be
//                    moved or copied as a whole;
//   an installed prefix  the executable is in <prefix>/games, <prefix>/bin
//                    or <prefix>/lib/games/valdorim; the data is in
//                    <prefix>/share/games/valdorim, the private files in
//                    <prefix>/lib/games/valdorim.
// $ZEMBRA_DATA_ROOT names another data root.
#include <optional>
#include <string>

namespace zb {

// The exit status of a program that stops because its own files are
// missing or damaged (sysexits' "critical file missing").
inline constexpr int kMissingFilesExitCode = 72;

// The name of the marker file at the build tree's root.
inline constexpr const char* kBuildTreeMarker = "valdorim-build-tree";
// The data root's list of its files ("<size> <relative path>" per line).
inline constexpr const char* kDataFileList = "valdorim-data.list";

struct Layout {
  enum class Kind { BuildTree, Installed };

  Kind kind = Kind::BuildTree;
  std::string anchor;          // the file the layout was found from
  std::string root;            // the build tree's root or the prefix, with "/"
  std::string dataRoot;        // with a trailing "/"
  std::string windowModule;    // zb_window.so
  std::string mbrolaLibraryFolder;  // of libzembra-mbrola.so and the bridge, no trailing "/"
  std::string speechHelper;    // zembra-speech-helper

  // The layout around `file` (an executable or a library, its real path);
  // nothing, and `error` says why, when `file` is in neither kind of tree.
  static std::optional<Layout> Find(const std::string& file, std::string& error);
  // The layout around the running executable (/proc/self/exe).
  static std::optional<Layout> ForThisProgram(std::string& error);

  // Empty when the data root holds every file of its list, each of its
  // listed size; otherwise one line saying what is missing or damaged.
  std::string CheckData() const;
  // Empty when the window module and our MBROLA library are there.
  std::string CheckProgramFiles() const;
};

// For a program's main: the layout of the running executable, with its data
// checked when `needsData` (and the window module and MBROLA library when
// `needsProgramFiles`). On a problem, writes "<program>: <what>" on standard
// error and gives nothing; the program then exits with
// kMissingFilesExitCode.
std::optional<Layout> LayoutForMain(const char* program, bool needsData, bool needsProgramFiles);

}  // namespace zb
