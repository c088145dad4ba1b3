#include "platform/ini_file.h"

#include <optional>

#include "platform/file_contents.h"

namespace zb {
namespace {

// Files larger than this are read only up to here (a configuration file is a
// few kilobytes; this keeps a stray huge file from exhausting memory).
constexpr size_t kMaxFileBytes = 16u << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Splits the contents into lines ending in LF, CRLF or a lone CR; the last
// line needs no ending.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : rest_(text) {}
  bool Next(std::string_view& line) {
    if (done_) return false;
    size_t end = rest_.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      line = rest_;
      done_ = true;
      return true;
    }
    line = rest_.substr(0, end);
    size_t skip = (rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n') ? 2 : 1;
    rest_.remove_prefix(end + skip);
    return true;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

// "[name]" gives the trimmed name; a missing "]" takes the rest of the line.
std::optional<std::string_view> SectionName(std::string_view trimmedLine) {
  if (trimmedLine.empty() || trimmedLine.front() != '[') return std::nullopt;
  std::string_view inner = trimmedLine.substr(1);
  size_t close = inner.find(']');
  if (close != std::string_view::npos) inner = inner.substr(0, close);
  return Trim(inner);
}

// The value of the key in the first section with the given name, or nothing.
// A line without "=" is a key with an empty value; lines starting with ";"
// are comments.
std::optional<std::string_view> FindValue(std::string_view contents, std::string_view section,
                                          std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  LineReader lines(contents);
  std::string_view line;
  bool inSection = false;
  while (lines.Next(line)) {
    std::string_view trimmed = Trim(line);
    if (auto name = SectionName(trimmed)) {
      if (inSection) return std::nullopt;  // only the first matching section counts
      inSection = EqualsIgnoreCase(*name, section);
      continue;
    }
    if (!inSection || trimmed.empty() || trimmed.front() == ';') continue;
    size_t equals = trimmed.find('=');
    std::string_view name = Trim(trimmed.substr(0, equals));
    if (!EqualsIgnoreCase(name, key)) continue;
    if (equals == std::string_view::npos) return std::string_view{};
    return Trim(trimmed.substr(equals + 1));
  }
  return std::nullopt;
}

// A value written in one pair of matching quotes ('...' or "...") comes back
// without them, as the profile functions give it.
std::string_view WithoutQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The caller's buffer holds a zero-terminated string: the value ends at its
// first NUL byte and at capacity - 1 bytes.
std::string CutToCapacity(std::string_view value, size_t capacity) {
  if (capacity == 0) return {};
  size_t nul = value.find('\0');
  if (nul != std::string_view::npos) value = value.substr(0, nul);
  if (value.size() > capacity - 1) value = value.substr(0, capacity - 1);
  return std::string(value);
}


}  // namespace

std::string ReadProfileString(std::string_view fileContents, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              size_t capacity) {
  std::optional<std::string_view> value = FindValue(fileContents, section, key);
  return CutToCapacity(value ? WithoutQuotes(*value) : defaultValue, capacity);
}

std::string ReadProfileStringFile(const std::string& path, std::string_view section,
                                  std::string_view key, std::string_view defaultValue,
                                  size_t capacity) {
  std::optional<std::string> contents = ReadWholeFile(path, kMaxFileBytes);
  if (!contents) return CutToCapacity(defaultValue, capacity);
  return ReadProfileString(*contents, section, key, defaultValue, capacity);
}

bool ProfileKeyPresent(std::string_view fileContents, std::string_view section,
                       std::string_view key) {
  return FindValue(fileContents, section, key).has_value();
}

}  // namespace zb
