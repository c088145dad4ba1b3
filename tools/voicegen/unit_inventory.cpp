/*
 * Gathers the set of unit names a voice's letter rules ask for over word lists, whose lines are
 * first brought to code page 1252.
 */
#include "tools/voicegen/unit_inventory.h"

#include <fstream>

#include "platform/char_classes.h"
#include "platform/text_encoding.h"
#include "tradutor/unit_splitter.h"

namespace zb::voicegen {
namespace {

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    if (c >= 0x80) {
      // The lead byte's top bits give the count of continuation bytes: Latin-1 0xE7 before "a"
      // expects two, but 0x61 >> 6 is 1, so the line is not UTF-8.
      if ((c >> 5) == 6) extra = 1;
      else if ((c >> 4) == 14) extra = 2;
      else if ((c >> 3) == 30) extra = 3;
      else return false;
    }
    for (size_t k = 1; k <= extra; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

void CollectUnits(LetterRules& rules, std::string_view cp1252Text, std::set<std::string>& units) {
  for (const UnitRequest& r : ListPhonemeUnits(rules.TextToPhonemes(cp1252Text))) {
    // Names are cut to 12 characters, "$" included, so longer ones alike up to there share one
    // entry.
    if (r.kind == UnitRequest::Kind::Unit && !r.name.empty() && r.name[0] == '$')
      units.insert(chars::UpperCaseAscii(r.name.substr(0, 12)));
  }
}

// A file that cannot be opened gives an empty list.
std::vector<std::string> ReadWordList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Latin-1 bytes are code page 1252 already.
    words.push_back(IsValidUtf8(line) ? Utf8ToCp1252(line) : line);
  }
  return words;
}

}  // namespace zb::voicegen
