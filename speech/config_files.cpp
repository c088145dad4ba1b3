/*
 * Reads the configuration files into a list of parsed layers and answers lookups by walking that
 * list from the front. Load rebuilds the list, so Find and systemFile reflect its latest run.
 */
#include "speech/config_files.h"

#include "platform/error_lines.h"
#include "platform/file_contents.h"
#include "platform/paths.h"

namespace zb {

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
    if (read.contents) {
      layers_.emplace_back(*read.contents);
      // Both tests keep the promise that the flag means layers_.front(): if the system folder's
      // file is missing, the start folder's file becomes the first layer but must not pass for it.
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
