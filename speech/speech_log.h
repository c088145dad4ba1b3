#pragma once
// A plain-text record of what the voices were asked to say, for people
// checking the speech and for tests: one line per text handed to a voice and
// per sound played, in UTF-8. Opened once, buffered, flushed per line.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace zb {

class SpeechLog {
 public:
  // The log at `path` (the configuration's speech log), or nullptr when
  // no path is given or the file cannot be opened.
  static std::unique_ptr<SpeechLog> OpenIfNamed(const std::string& path);
  // Appends to `path`; IsOpen() tells whether that worked.
  explicit SpeechLog(const std::string& path);
  ~SpeechLog();
  SpeechLog(const SpeechLog&) = delete;
  SpeechLog& operator=(const SpeechLog&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // Writes "<kind> <text>": the code page 1252 text in UTF-8, with control
  // bytes written as \xNN so that one entry stays one line.
  void Line(std::string_view kind, std::string_view cp1252Text);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace zb
