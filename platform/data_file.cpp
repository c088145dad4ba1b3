/*
 * Passes a bounded read's contents on, and reports any failure but a missing file through
 * WriteErrorLineOnce, so repeated attempts stay quiet.
 */
#include "platform/data_file.h"

#include "platform/error_lines.h"
#include "platform/file_contents.h"

namespace zb {

std::optional<std::string> ReadDataFile(const std::string& path, size_t maxBytes) {
  FileRead read = ReadRegularFile(path, maxBytes);
  if (!read.contents && read.problem != FileProblem::Missing) {
    WriteErrorLineOnce(path + ": skipped, " + DescribeFileProblem(read, maxBytes));
  }
  return std::move(read.contents);
}

}  // namespace zb
