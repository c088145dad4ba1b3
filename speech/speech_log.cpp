/*
 * Appends each entry as one escaped UTF-8 line; a failed open leaves a null handle, which
 * OpenIfNamed turns into nullptr and Line ignores.
 */
#include "speech/speech_log.h"

#include "platform/text_encoding.h"

namespace zb {

namespace {

std::string EscapeControls(std::string_view cp1252Text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(cp1252Text.size());
  for (char c : cp1252Text) {
    // Without the unsigned cast, accented bytes from 128 up could be negative and pass as
    // controls. A line feed, 10, becomes \x0a.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<SpeechLog> SpeechLog::OpenIfNamed(const std::string& path) {
  if (path.empty()) return nullptr;
  auto log = std::make_unique<SpeechLog>(path);
  if (!log->IsOpen()) return nullptr;
  return log;
}

SpeechLog::SpeechLog(const std::string& path) {
  file_ = std::fopen(path.c_str(), "a");
}

SpeechLog::~SpeechLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void SpeechLog::Line(std::string_view kind, std::string_view cp1252Text) {
  if (file_ == nullptr) return;
  std::string line(kind);
  line += ' ';
  // Escaping comes before conversion, while each character is still one byte. `kind` is written
  // unescaped, so it must hold no line break.
  line += Cp1252ToUtf8(EscapeControls(cp1252Text));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace zb
