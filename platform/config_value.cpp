/*
 * Turns the text of a setting into a path, a 32-bit number or a flag, keeping no state and giving
 * a result even for malformed text. ParseConfigNumber chooses the base by prefix and fills a
 * ConfigNumber; LeadingNumber and NumberOrDefault differ only in what they return when it is not
 * well formed.
 */
#include "platform/config_value.h"

#include <limits>

namespace zb {

namespace {

bool IsMarkerSeparator(char c) { return c == '\\' || c == '/'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Saturates at int32 max so an over-long run of digits stays bounded.
int32_t Saturated(uint64_t value) {
  constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value > kMax ? kMax : value);
}

ConfigNumber ParseHex(std::string_view digits) {
  ConfigNumber result;
  uint64_t value = 0;
  size_t count = 0;
  for (char c : digits) {
    int digit = HexDigitValue(c);
    if (digit < 0) break;
    // Sixteen digits fill the 64 bits, and more would push the first ones out. The count still
    // grows, so a long run is found malformed.
    if (count < 16) value = value * 16 + static_cast<uint64_t>(digit);
    ++count;
  }
  result.leading = Saturated(value);
  result.wellFormed = count >= 1 && count <= 8 && count == digits.size();
  // The digits are a bit pattern: "FFFFFFFF" gives value -1, though leading saturates at
  // 2147483647. "12G" is malformed with leading 18.
  if (result.wellFormed) result.value = static_cast<int32_t>(static_cast<uint32_t>(value));
  return result;
}

ConfigNumber ParseDecimal(std::string_view text) {
  ConfigNumber result;
  bool negative = false;
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  uint64_t value = 0;
  size_t digits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    // Stops adding once the value is past 32 bits, which prevents overflow; by then it exceeds
    // both limits below, so the outcome is settled.
    if (value <= 0xFFFFFFFFull) value = value * 10 + static_cast<uint64_t>(text[pos] - '0');
  }
  result.leading = Saturated(value);
  // The negative side reaches one further, so "-2147483648" is well formed. The sign is left out
  // of leading: "-5x" gives 5.
  const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  result.wellFormed = digits >= 1 && pos == text.size() && value <= limit;
  if (result.wellFormed) {
    int64_t signedValue = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    result.value = static_cast<int32_t>(signedValue);
  }
  return result;
}

}  // namespace

std::string ReplaceRootMarker(std::string_view value, std::string_view root) {
  std::string result;
  result.reserve(value.size() + root.size());
  size_t pos = 0;
  if (!value.empty() && value[0] == '@') {
    result.append(root);
    pos = 1;
  }
  for (; pos < value.size(); ++pos) {
    // Only the "@" is replaced here; the separator is copied on the next pass. With root "/r",
    // "a@\b" becomes "a/r/b", and an "@" at the very end stays.
    if (value[pos] == '@' && pos + 1 < value.size() && IsMarkerSeparator(value[pos + 1])) {
      result.append(root);
    } else {
      result.push_back(value[pos]);
    }
  }
  // Runs over the finished text, so backslashes that came in with the root are turned too.
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

ConfigNumber ParseConfigNumber(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  text.remove_prefix(start);
  // Tested before the decimal case, which would read the "0" and stop at the "x". A sign before a
  // hexadecimal prefix goes to ParseDecimal and is malformed.
  if (text.starts_with("0x") || text.starts_with("0X")) return ParseHex(text.substr(2));
  if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
    return ParseHex(text.substr(1));
  }
  return ParseDecimal(text);
}

int32_t LeadingNumber(std::string_view text) {
  ConfigNumber number = ParseConfigNumber(text);
  return number.wellFormed ? number.value : number.leading;
}

int32_t NumberOrDefault(std::string_view text, int32_t defaultValue) {
  ConfigNumber number = ParseConfigNumber(text);
  return number.wellFormed ? number.value : defaultValue;
}

bool ConfigFlag(std::string_view text) {
  return !text.empty() && text[0] != 'N' && text[0] != 'n';
}

}  // namespace zb
