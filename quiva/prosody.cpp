/*
 * Reads prosody settings from a text of three sections and uses them to give words their melody
 * and phonemes their length. Parsing fills the duration, keyword and rule tables and then sorts an
 * index of the durations; the lookups depend on that sorting. SplitPhrases turns text into class
 * and word pairs through the keyword table, and AssignProsodyCodes picks a code for each pair from
 * the rules. PhonemeLineBuilder turns codes and phoneme names into numbers through PitchLevel and
 * PhonemeDuration.
 */
#include "quiva/prosody.h"

#include <algorithm>
#include <charconv>

#include "platform/cp1252_literal.h"
#include "platform/data_file.h"
#include "platform/file_contents.h"
#include "quiva/quiva_chars.h"
#include "tradutor/text_file.h"

namespace zb::quiva {
namespace {

constexpr size_t kClassCapacity = 2;
constexpr size_t kRuleClassCapacity = 3;
constexpr size_t kNameCapacity = 2;

// A whole number, blanks around it allowed; nothing for anything else.
bool ParseWholeNumber(std::string_view text, int32_t& value) {
  text = TrimBlanks(text);
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must reach the end of the text. For "12x" the result is false although value
  // already holds 12, so a caller may use value only after true.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits a file's contents into lines once; each section is read from its
// header on, as a reader that opens the file again would.
class SectionReader {
 public:
  // The lines are views, so contents must outlive the reader and each body it fills.
  explicit SectionReader(std::string_view contents) {
    ForEachLine(contents, [&](std::string_view line) { lines_.push_back(line); });
  }
  // The lines after the header (up to the next "[" line), or false when the
  // header is missing. Skipped lines (empty, ";", "*") are left out.
  bool Section(std::string_view header, std::vector<std::string_view>& body) const {
    body.clear();
    size_t i = 0;
    while (i < lines_.size() && TrimBlanks(lines_[i]) != header) ++i;
    if (i == lines_.size()) return false;
    for (++i; i < lines_.size(); ++i) {
      const std::string_view line = lines_[i];
      if (line.empty() || line.front() == ';' || line.front() == '*') continue;
      if (line.front() == '[') break;
      body.push_back(line);
    }
    return true;
  }

 private:
  std::vector<std::string_view> lines_;
};

// Ten whole numbers separated by commas; as many as are well formed are
// taken, the rest keep their value.
void ParsePitchLevels(std::string_view text, std::array<int32_t, 10>& levels) {
  // The position advances past a malformed number too: "90,x,110" sets levels 0 and 2 and leaves
  // level 1 as it was.
  for (size_t digit = 0; digit < levels.size() && !text.empty(); ++digit) {
    const size_t comma = text.find(',');
    int32_t value = 0;
    if (ParseWholeNumber(text.substr(0, comma), value)) levels[digit] = value;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
}

// An empty rule class fits anything, even the missing neighbour at either end of the list; a
// filled one never fits a missing neighbour.
bool ClassFits(const std::string& ruleClass, std::string_view itemClass) {
  return ruleClass.empty() || ruleClass == itemClass;
}

}  // namespace

void Prosody::Clear() {
  durations_.clear();
  durationIndex_.clear();
  keywords_.clear();
  rules_.clear();
  basePitch_ = kDefaultBasePitch;
  pitchLevels_ = {};
}

// The old tables go before the read, so a file that cannot be read leaves no durations, keywords
// or rules behind.
bool Prosody::LoadProsody(const std::string& fileName, const MessageBoxHook& showMessage) {
  Clear();
  const auto contents = ReadDataFile(fileName, kMaxTextDataBytes);
  if (!contents) {
    if (showMessage) showMessage("Configuração da prosódia não foi achada"_cp);
    return false;
  }
  return ParseProsody(*contents, showMessage);
}

// The durations read before a section that fails are still looked up.
bool Prosody::ParseProsody(std::string_view contents, const MessageBoxHook& showMessage) {
  const bool parsed = ParseSections(contents, showMessage);
  IndexDurations();
  return parsed;
}

bool Prosody::ParseSections(std::string_view contents, const MessageBoxHook& showMessage) {
  Clear();
  auto fail = [&](std::string_view message, std::string_view line = {}) {
    if (showMessage) showMessage(std::string(message) + std::string(line));
    return false;
  };
  const SectionReader reader(contents);
  std::vector<std::string_view> body;

  if (!reader.Section("[DURAÇÃO]"_cp, body))
    return fail("Duração dos difones errada ou ausente"_cp);
  for (std::string_view line : body) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return fail("Configuração da prosódia: fonema errado: "_cp, line);
    PhonemeDurationEntry entry;
    entry.name = TrimBlanks(line.substr(0, equals)).substr(0, kNameCapacity);
    if (!ParseWholeNumber(line.substr(equals + 1), entry.milliseconds)) {
      fail("Configuração da prosódia: fonema errado: "_cp, line);
      // A bad number is reported but does not stop the load. The entry stays, with the value an
      // unlisted name gets, and hides a later good line of the same name.
      entry.milliseconds = kBadDuration;
    }
    if (durations_.size() < kDurationCapacity) durations_.push_back(std::move(entry));
  }

  if (!reader.Section("[CHAVES]", body)) return fail("Prosódia: palavras chaves ausentes"_cp);
  for (std::string_view line : body) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return fail("Configuração da prosódia: chave errada: "_cp, line);
    if (keywords_.size() >= kKeywordCapacity) continue;
    keywords_.push_back({UpperCase(TrimBlanks(line.substr(0, equals))),
                         UpperCase(TrimBlanks(line.substr(equals + 1))).substr(0, kClassCapacity)});
  }
  // LookupKeyword's binary search needs this order. Stability keeps duplicates in file order and
  // lower_bound stops at the first, so the earliest line for a word wins.
  std::stable_sort(keywords_.begin(), keywords_.end(),
                   [](const Keyword& a, const Keyword& b) { return a.word < b.word; });

  if (!reader.Section("[PROSÓDIA]"_cp, body)) return fail("Prosódia: especificações ausentes"_cp);
  for (std::string_view original : body) {
    const std::string line = UpperCase(original);
    const std::string_view text = line;
    if (text.starts_with("HERTZ=")) {
      int32_t value = 0;
      if (ParseWholeNumber(text.substr(6), value)) basePitch_ = value;
      continue;
    }
    if (text.starts_with("TABHERTZ=")) {
      ParsePitchLevels(text.substr(9), pitchLevels_);
      continue;
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
      return fail("Configuração da prosódia: chave errada: "_cp, text);
    if (rules_.size() >= kRuleCapacity) continue;
    ProsodyRule rule;
    std::string_view classes = TrimBlanks(text.substr(0, equals));
    // The text before the equals sign reads previous|current|next, and parts left out stay empty.
    // "DT||SB=?45" fits any word between classes DT and SB; "DT=345" sets only the previous class.
    std::string* parts[] = {&rule.previous, &rule.current, &rule.next};
    for (std::string* part : parts) {
      const size_t bar = classes.find('|');
      *part = classes.substr(0, std::min(bar, kRuleClassCapacity));
      if (bar == std::string_view::npos) break;
      classes.remove_prefix(bar + 1);
    }
    rule.code = TrimBlanks(text.substr(equals + 1));
    rules_.push_back(std::move(rule));
  }
  return true;
}

// The result is a view into the keyword table, valid until the table is next cleared; it is empty
// for an unlisted word.
std::string_view Prosody::LookupKeyword(std::string_view word) const {
  const std::string key = UpperCase(word);
  auto found = std::lower_bound(keywords_.begin(), keywords_.end(), key,
                                [](const Keyword& entry, const std::string& k) { return entry.word < k; });
  if (found == keywords_.end() || found->word != key) return {};
  return found->klass;
}

// Takes one token at p and moves p past it; the token is empty only at the end of the text. One
// full stop gives "..", while a run of two or more gives ".-", so rules can tell them apart.
ProsodyToken NextToken(std::string_view text, size_t& p) {
  while (p < text.size() && text[p] == ' ') ++p;
  if (p + 1 < text.size() && text[p] == '.' && text[p + 1] == '.') {
    while (p < text.size() && text[p] == '.') ++p;
    return {".-", true};
  }
  if (p < text.size() && !IsLetter(text[p])) {
    const char c = text[p++];
    return {std::string(2, c), true};
  }
  const size_t start = p;
  while (p < text.size() && IsLetter(text[p])) ++p;
  return {std::string(text.substr(start, p - start)), false};
}

std::vector<PhraseWord> Prosody::SplitPhrases(std::string_view text) const {
  // The boundary's word is empty, which the phoneme lines take as the end of a phrase. It opens
  // the list and follows each sentence end: "Oi. Sim", with neither word a keyword, gives the
  // classes --, XX, .., --, XX.
  const PhraseWord boundary{"--", ""};
  std::vector<PhraseWord> list{boundary};
  size_t p = 0;
  while (p < text.size()) {
    const ProsodyToken token = NextToken(text, p);
    if (token.text.empty()) break;
    std::string klass;
    std::string word;
    if (token.punctuation) {
      klass = token.text;
      word = token.text.substr(0, 1);
    } else {
      klass = LookupKeyword(token.text);
      if (klass.empty()) klass = "XX";
      word = token.text;
    }
    const bool endsSentence = word.front() == '.' || word.front() == '!' || word.front() == '?';
    list.push_back({std::move(klass), std::move(word)});
    if (endsSentence) list.push_back(boundary);
  }
  return list;
}

std::vector<Item> Prosody::AssignProsodyCodes(const std::vector<PhraseWord>& list) const {
  std::vector<Item> coded;
  coded.reserve(list.size());
  // The last digit of the code before, put in place of a leading question mark: after "123" the
  // code "?45" becomes "345", and 5 is carried on.
  char carried = '5';
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string_view previous = i > 0 ? std::string_view(list[i - 1].klass) : std::string_view();
    const std::string_view current = list[i].klass;
    const std::string_view next =
        i + 1 < list.size() ? std::string_view(list[i + 1].klass) : std::string_view();
    std::string code = "555";
    // Rules are tried in file order and the first that fits wins, so a narrow rule must stand
    // before a broad one; with no match the word keeps "555".
    for (const ProsodyRule& rule : rules_) {
      if (ClassFits(rule.previous, previous) && ClassFits(rule.current, current) &&
          ClassFits(rule.next, next)) {
        code = rule.code;
        break;
      }
    }
    if (!code.empty() && code.front() == '?') code.front() = carried;
    // A code shorter than three characters keeps the digit carried so far.
    if (code.size() >= 3) carried = code[2];
    coded.push_back(Item::Word(code, list[i].word));
  }
  return coded;
}

// A name of up to two characters as one number, its length included, so
// that "a" and "a" followed by a zero byte stay apart.
uint32_t Prosody::DurationKey(std::string_view name) {
  // The length sits above bit 15, the first character in bits 8 to 15, the second below: "a" gives
  // 0x16100, and with a zero byte after it 0x26100. A third character would make the shift count
  // wrap, so callers pass two at most.
  uint32_t key = static_cast<uint32_t>(name.size()) << 16;
  for (size_t i = 0; i < name.size(); ++i)
    key |= static_cast<uint32_t>(static_cast<uint8_t>(name[i])) << (8 * (1 - i));
  return key;
}

// Sorted by name, the first entry of each name kept, as the file-order
// search found it.
void Prosody::IndexDurations() {
  durationIndex_.clear();
  for (const PhonemeDurationEntry& entry : durations_)
    durationIndex_.emplace_back(DurationKey(entry.name), entry.milliseconds);
  // unique keeps the first of equal neighbours, so the sort must be stable for that to be the
  // earliest line: a=80 followed by a=90 gives 80.
  std::stable_sort(durationIndex_.begin(), durationIndex_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  durationIndex_.erase(std::unique(durationIndex_.begin(), durationIndex_.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       durationIndex_.end());
}

// Asked for every phoneme spoken: a search of the sorted keys. Names are
// stored cut to two characters, so a longer name is never listed.
int32_t Prosody::PhonemeDuration(std::string_view name) const {
  if (name.size() > kNameCapacity) return kBadDuration;
  const uint32_t key = DurationKey(name);
  const auto it = std::lower_bound(durationIndex_.begin(), durationIndex_.end(), key,
                                   [](const auto& entry, uint32_t k) { return entry.first < k; });
  return it != durationIndex_.end() && it->first == key ? it->second : kBadDuration;
}

// Zero makes PhonemeLineBuilder leave the pitch target out. The '-' that pads a short code gets it
// this way, as does a digit whose level was not set.
int32_t Prosody::PitchLevel(char digit) const {
  if (!IsDigit(digit)) return 0;
  return pitchLevels_[digit - '0'];
}

}  // namespace zb::quiva
