/*
 * Keeps a bounded queue of texts under running numbers that dropping never reuses, so the browsing
 * cursor stays on its text while others are added or dropped.
 */
#include "speech/speech_history.h"

namespace zb {

void SpeechHistory::Add(std::string_view text) {
  text = text.substr(0, kMaxTextBytes);
  // Makes room before adding. The loop ends at the latest with an empty queue, since one cut text
  // fits within kMaxBytes.
  while (!texts_.empty() && (texts_.size() >= kMaxTexts || bytes_ + text.size() > kMaxBytes))
    DropOldest();
  texts_.emplace_back(text);
  bytes_ += text.size();
}

void SpeechHistory::DropOldest() {
  bytes_ -= texts_.front().size();
  texts_.pop_front();
  ++firstNumber_;
  // A text browsed when it is dropped leaves the position on the oldest kept.
  if (cursor_ && *cursor_ < firstNumber_) cursor_ = firstNumber_;
}

bool SpeechHistory::StepBack() {
  if (texts_.empty()) return false;
  if (!cursor_) {
    cursor_ = newestNumber();
    return true;
  }
  if (*cursor_ <= firstNumber_) return false;
  --*cursor_;
  return true;
}

bool SpeechHistory::StepForward() {
  if (!cursor_ || *cursor_ >= newestNumber()) return false;
  ++*cursor_;
  return true;
}

std::string_view SpeechHistory::current() const {
  const uint64_t number = cursor_.value_or(newestNumber());
  return texts_[static_cast<size_t>(number - firstNumber_)];
}

size_t SpeechHistory::position() const {
  // With numbers 10 to 14 kept, a cursor at 12 gives 14 - 12 + 1 = 3.
  return cursor_ ? static_cast<size_t>(newestNumber() - *cursor_) + 1 : 1;
}

}  // namespace zb
