#include "platform/ini_file.h"

#include <optional>

#include "platform/file_contents.h"

namespace zb {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view contents) {
  if (contents.starts_with(kByteOrderMark)) contents.remove_prefix(kByteOrderMark.size());
  return contents;
}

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

std::string LowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerAscii(c);
  return result;
}

// One line of the file: a section header, a key (a line without "=" is a
// key with an empty value), or nothing (blank lines and ";" comments).
struct IniLine {
  enum Kind { kNothing, kSection, kKey } kind = kNothing;
  std::string_view name;
  std::string_view value;
};

IniLine ClassifyLine(std::string_view line) {
  std::string_view trimmed = Trim(line);
  if (auto name = SectionName(trimmed)) return {IniLine::kSection, *name, {}};
  if (trimmed.empty() || trimmed.front() == ';') return {};
  size_t equals = trimmed.find('=');
  std::string_view name = Trim(trimmed.substr(0, equals));
  if (equals == std::string_view::npos) return {IniLine::kKey, name, {}};
  return {IniLine::kKey, name, Trim(trimmed.substr(equals + 1))};
}

// The value of the key in the first section with the given name, or nothing.
std::optional<std::string_view> FindValue(std::string_view contents, std::string_view section,
                                          std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  LineReader lines(WithoutByteOrderMark(contents));
  std::string_view text;
  bool inSection = false;
  while (lines.Next(text)) {
    IniLine line = ClassifyLine(text);
    if (line.kind == IniLine::kSection) {
      if (inSection) return std::nullopt;  // only the first matching section counts
      inSection = EqualsIgnoreCase(line.name, section);
    } else if (inSection && line.kind == IniLine::kKey && EqualsIgnoreCase(line.name, key)) {
      return line.value;
    }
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

}  // namespace

// The caller's buffer holds a zero-terminated string: the value ends at its
// first NUL byte and at capacity - 1 bytes.
std::string CutToCapacity(std::string_view value, size_t capacity) {
  if (capacity == 0) return {};
  size_t nul = value.find('\0');
  if (nul != std::string_view::npos) value = value.substr(0, nul);
  if (value.size() > capacity - 1) value = value.substr(0, capacity - 1);
  return std::string(value);
}

std::string ReadProfileString(std::string_view fileContents, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              size_t capacity) {
  std::optional<std::string_view> value = FindValue(fileContents, section, key);
  return CutToCapacity(value ? WithoutQuotes(*value) : defaultValue, capacity);
}

std::string ReadProfileStringFile(const std::string& path, std::string_view section,
                                  std::string_view key, std::string_view defaultValue,
                                  size_t capacity) {
  std::optional<std::string> contents = ReadWholeFile(path, kMaxConfigFileBytes);
  if (!contents) return CutToCapacity(defaultValue, capacity);
  return ReadProfileString(*contents, section, key, defaultValue, capacity);
}

IniFile::IniFile(std::string_view contents) {
  LineReader lines(WithoutByteOrderMark(contents));
  std::string_view text;
  Keys* current = nullptr;  // null outside a section and in a repeated one
  while (lines.Next(text)) {
    IniLine line = ClassifyLine(text);
    if (line.kind == IniLine::kSection) {
      auto [entry, added] = sections_.try_emplace(LowerAscii(line.name));
      current = added ? &entry->second : nullptr;
    } else if (current != nullptr && line.kind == IniLine::kKey) {
      current->try_emplace(LowerAscii(line.name), WithoutQuotes(line.value));
    }
  }
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  auto keys = sections_.find(LowerAscii(Trim(section)));
  if (keys == sections_.end()) return std::nullopt;
  auto value = keys->second.find(LowerAscii(Trim(key)));
  if (value == keys->second.end()) return std::nullopt;
  return value->second;
}

bool ProfileKeyPresent(std::string_view fileContents, std::string_view section,
                       std::string_view key) {
  return FindValue(fileContents, section, key).has_value();
}

}  // namespace zb
