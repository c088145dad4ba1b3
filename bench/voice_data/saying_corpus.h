#pragma once
// A corpus of real Brazilian text for the pronunciation measure: a fortune
// file (sayings separated by lines holding only "%"), cut into two fixed
// halves. Sayings at even positions (0, 2, 4, ... in file order) are the
// tuning half, whose disagreements may be studied to improve the rules;
// sayings at odd positions are held out and only ever measured.
#include <map>
#include <string>
#include <vector>

namespace zb::voicebench {

std::vector<std::string> ReadSayings(const std::string& path);

enum class Half { Tuning, HeldOut };
std::vector<std::string> SayingsOf(const std::vector<std::string>& sayings, Half half);

// The words of UTF-8 texts, lower-cased, with how often each occurs: runs of
// letters (ASCII and Latin-1 letters); other characters separate words.
// Words of one letter are left out: read alone, the reference synthesiser
// says a lone letter by its name.
std::map<std::string, int> WordCounts(const std::vector<std::string>& texts);

}  // namespace zb::voicebench
