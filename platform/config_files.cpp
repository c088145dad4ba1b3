/*
 * Loads up to three ZEMBRA.INI layers and answers key lookups by walking them in search order.
 * Load refills the layers and the flags, and each lookup reads only what the last Load left,
 * without touching the disk. Whether only the player can change a file is settled once, when its
 * layer is made; lookups for keys that name code go by that stored answer.
 */
#include "platform/config_files.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/error_lines.h"
#include "platform/file_contents.h"
#include "platform/file_trust.h"
#include "platform/paths.h"

namespace zb {
namespace {

// A file saved as UTF-16 ("Unicode" in some editors): its byte order mark,
// or, without one, a NUL in every second byte of its start, as ASCII text
// in UTF-16 has. Read as bytes it would give no key at all.
bool IsUtf16Text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  // Rounded down to an even length so that bytes[i + 1] below stays in range: a file of 7 bytes is
  // sampled over 6.
  const size_t sample = std::min<size_t>(bytes.size(), 64) & ~size_t{1};
  // With an empty sample both counts would equal sample / 2, and an empty or one-byte file would
  // pass for UTF-16.
  if (sample == 0) return false;
  size_t evenNuls = 0, oddNuls = 0;
  for (size_t i = 0; i < sample; i += 2) {
    evenNuls += bytes[i] == '\0';
    oddNuls += bytes[i + 1] == '\0';
  }
  // Every pair must have its NUL on the same side: "A", NUL, "B", NUL gives oddNuls 2 of 2 pairs,
  // while a single pair without one there makes the answer no.
  return evenNuls == sample / 2 || oddNuls == sample / 2;
}

}  // namespace

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Said once per file, however often its keys are read.
void ReportSkippedCodeKeys(const std::string& path) {
  WriteErrorLineOnce(path +
                     ": BIBLIOTECA and PROG.* skipped, the file or its folder can be changed "
                     "by other users (chmod go-w, owned by you or root, to use them)");
}

}  // namespace

// Blanks around the names are trimmed first, so a padded name is classed like the bare one. The
// bare prefix "PROG." already counts; "PROG" does not.
bool ConfigFiles::NamesCode(std::string_view section, std::string_view key) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (EqualsIgnoringCase(section, "QUIVATTS")) return EqualsIgnoringCase(key, "BIBLIOTECA");
  constexpr std::string_view kProgram = "PROG.";
  return EqualsIgnoringCase(section, "ZEMBRA") && key.size() >= kProgram.size() &&
         EqualsIgnoringCase(key.substr(0, kProgram.size()), kProgram);
}

std::vector<std::string> ConfigFiles::SearchOrder(const Paths& paths) {
  return {JoinPath(paths.systemDir, "ZEMBRA.INI"), JoinPath(paths.startDir, "ZEMBRA.INI"),
          JoinPath(paths.dataRoot, "ZEMBRA.INI")};
}

void ConfigFiles::Load(const Paths& paths) {
  layers_.clear();
  systemFileRead_ = false;
  const std::vector<std::string> order = SearchOrder(paths);
  for (const std::string& path : order) {
    FileRead read = ReadRegularFile(path, kMaxConfigFileBytes);
    if (read.contents && IsUtf16Text(*read.contents)) {
      WriteErrorLineOnce(path + ": skipped, UTF-16 text (save it as ANSI or UTF-8)");
    } else if (read.contents) {
      layers_.push_back({IniFile(*read.contents), path, OnlyPlayerCanChange(path)});
      // Both tests are needed: when the system folder's file was not read, the first layer comes
      // from a later folder and must not be returned by systemFile().
      if (layers_.size() == 1 && path == order.front()) systemFileRead_ = true;
    } else if (read.problem != FileProblem::Missing) {
      WriteErrorLineOnce(path + ": skipped, " + DescribeFileProblem(read, kMaxConfigFileBytes));
    }
  }
  // Set even when no file could be read, so that Configuration::Files() does not go back to the
  // disk at each lookup.
  loaded_ = true;
}

const IniFile& ConfigFiles::systemFile() const {
  // An empty file that outlives the call, since a reference is returned. A reference to a layer's
  // file lasts only until the next Load clears the layers.
  static const IniFile kNone;
  return systemFileRead_ ? layers_.front().file : kNone;
}

std::optional<std::string> ConfigFiles::Find(std::string_view section,
                                             std::string_view key) const {
  const bool namesCode = NamesCode(section, key);
  for (const Layer& layer : layers_) {
    auto value = layer.file.Find(section, key);
    if (!value) continue;
    if (!namesCode || layer.mayNameCode) return value;
    // The search goes on after a refusal, so a later layer that may name code can still supply the
    // key.
    ReportSkippedCodeKeys(layer.path);
  }
  return std::nullopt;
}

std::optional<std::string> ConfigFiles::FindInPlayersFiles(std::string_view section,
                                                           std::string_view key) const {
  for (const Layer& layer : layers_) {
    if (!layer.mayNameCode) continue;
    if (auto value = layer.file.Find(section, key)) return value;
  }
  return std::nullopt;
}

}  // namespace zb
