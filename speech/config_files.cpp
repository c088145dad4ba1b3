#include "speech/config_files.h"

#include <algorithm>
#include <string_view>

#include "platform/error_lines.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace zb {
namespace {

// A file saved as UTF-16 ("Unicode" in some editors): its byte order mark,
// or, without one, a NUL in every second byte of its start, as ASCII text
// in UTF-16 has. Read as bytes it would give no key at all.
bool IsUtf16Text(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  const size_t sample = std::min<size_t>(bytes.size(), 64) & ~size_t{1};
  if (sample == 0) return false;
  size_t evenNuls = 0, oddNuls = 0;
  for (size_t i = 0; i < sample; i += 2) {
    evenNuls += bytes[i] == '\0';
    oddNuls += bytes[i + 1] == '\0';
  }
  return evenNuls == sample / 2 || oddNuls == sample / 2;
}

}  // namespace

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
      layers_.emplace_back(*read.contents);
      if (layers_.size() == 1 && path == order.front()) systemFileRead_ = true;
    } else if (read.problem != FileProblem::Missing) {
      WriteErrorLineOnce(path + ": skipped, " + DescribeFileProblem(read, kMaxConfigFileBytes));
    }
  }
  loaded_ = true;
}

const IniFile& ConfigFiles::systemFile() const {
  // Static, so the returned reference outlives the call.
  static const IniFile kNone;
  return systemFileRead_ ? layers_.front() : kNone;
}

std::optional<std::string> ConfigFiles::Find(std::string_view section,
                                             std::string_view key) const {
  for (const IniFile& layer : layers_) {
    if (auto value = layer.Find(section, key)) return value;
  }
  return std::nullopt;
}

}  // namespace zb
