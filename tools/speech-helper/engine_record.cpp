#include "tools/speech-helper/engine_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zb::helper {

EngineRecord::EngineRecord() {
  const char* path = std::getenv("ZEMBRA_SPEECH_HELPER_RECORD");
  if (path == nullptr || *path == '\0') return;
  fd_ = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
}

EngineRecord::~EngineRecord() {
  if (fd_ >= 0) ::close(fd_);
}

void EngineRecord::Line(std::string_view event, uint32_t id, std::string_view text) {
  if (fd_ < 0) return;
  std::string line(event);
  line += ' ';
  line += std::to_string(id);
  if (!text.empty()) {
    line += ' ';
    // The texts reach us with control characters already blanked; a stray
    // line break must still not split a record.
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  }
  line += '\n';
  [[maybe_unused]] ssize_t written = ::write(fd_, line.data(), line.size());
}

}  // namespace zb::helper
