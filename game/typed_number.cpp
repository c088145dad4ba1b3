#include "game/typed_number.h"

#include <array>

namespace zb {
namespace {

constexpr int64_t kLargestMagnitude = 2147483648;  // of -2147483648
constexpr size_t kMaxHexDigits = 8;
constexpr std::array<std::string_view, 5> kHexPrefixes = {"0x", "0X", "$", "x", "X"};

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<int32_t> ParseHexDigits(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxHexDigits) return std::nullopt;
  uint32_t pattern = 0;
  for (char c : digits) {
    const int value = HexDigitValue(c);
    if (value < 0) return std::nullopt;
    pattern = pattern << 4 | static_cast<uint32_t>(value);
  }
  return static_cast<int32_t>(pattern);
}

// Stops as soon as the magnitude leaves the 32-bit range, so any number of
// digits is safe.
std::optional<int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  const int64_t limit = negative ? kLargestMagnitude : kLargestMagnitude - 1;
  int64_t magnitude = 0;
  for (char c : text) {
    if (!IsDecimalDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::string_view TrimAnswer(std::string_view answer) {
  auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!answer.empty() && isBlankOrControl(answer.front())) answer.remove_prefix(1);
  while (!answer.empty() && isBlankOrControl(answer.back())) answer.remove_suffix(1);
  return answer;
}

std::optional<int32_t> ParseTypedNumber(std::string_view text) {
  for (std::string_view prefix : kHexPrefixes) {
    if (text.starts_with(prefix)) return ParseHexDigits(text.substr(prefix.size()));
  }
  return ParseDecimal(text);
}

}  // namespace zb
