#pragma once
// The texts the front end was asked to speak, newest last, for the whole
// process: at most kMaxTexts of them and kMaxBytes in all (the oldest go
// first), each cut to kMaxTextBytes. A position steps back and forth over
// them; position 1 is the newest text.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

class SpeechHistory {
 public:
  static constexpr size_t kMaxTexts = 500;
  static constexpr size_t kMaxBytes = 512 * 1024;
  static constexpr size_t kMaxTextBytes = 64 * 1024;

  void Add(std::string_view text);

  // The first step back goes to the newest text. False at either end (or
  // with nothing kept): the position stays.
  bool StepBack();
  bool StepForward();
  void Leave() { cursor_.reset(); }
  bool browsing() const { return cursor_.has_value(); }

  // While browsing: the text at the position and the position (1: newest).
  // Otherwise the newest text and 1. Needs !empty().
  std::string_view current() const;
  size_t position() const;

  bool empty() const { return texts_.empty(); }
  size_t size() const { return texts_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  uint64_t newestNumber() const { return firstNumber_ + texts_.size() - 1; }
  void DropOldest();

  std::deque<std::string> texts_;
  size_t bytes_ = 0;
  uint64_t firstNumber_ = 0;       // the running number of texts_.front()
  std::optional<uint64_t> cursor_;  // the running number of the text browsed
};

}  // namespace zb
