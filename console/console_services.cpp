// Console: the clipboard and the date and time split into parts.
#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/console_impl.h"

namespace zb {

namespace {
// Clipboard texts are zero-terminated: a NUL ends them.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }
}  // namespace

void Console::CopyToClipboard(std::string_view text) {
  impl_->platform.clipboard().SetText(UpToNul(text));
}

std::string Console::PasteFromClipboard(int32_t capacity) {
  if (capacity <= 0) return {};
  std::string text;
  if (!impl_->platform.clipboard().GetText(text)) return {};
  // A long text is cut to capacity - 1 characters, leaving room for the zero.
  text.resize(std::min<size_t>(UpToNul(text).size(), static_cast<size_t>(capacity) - 1));
  return text;
}

void Console::PasteFromClipboard(char* buffer, int32_t capacity) {
  if (capacity <= 0 || buffer == nullptr) return;
  const std::string text = PasteFromClipboard(capacity);
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}

void Console::GetDateParts(uint16_t& year, uint16_t& month, uint16_t& day,
                           uint16_t& weekday) const {
  const LocalDateTime now = impl_->platform.clock().Local();
  year = now.year;
  month = now.month;
  day = now.day;
  weekday = now.weekday;
}

void Console::GetTimeParts(uint16_t& hour, uint16_t& minute, uint16_t& second,
                           uint16_t& hundredths) const {
  const LocalDateTime now = impl_->platform.clock().Local();
  hour = now.hour;
  minute = now.minute;
  second = now.second;
  hundredths = static_cast<uint16_t>(now.millisecond / 10);
}

}  // namespace zb
