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

// True when a lower-case UTF-8 word is spelled as no Portuguese word is, so
// it is a loan word or a foreign name (most are authors' names in the
// sayings' signatures): it holds k, w or y; a doubled consonant other than
// rr and ss; an h after a letter other than c, l or n; a q not followed by
// u; or it ends in a consonant other than l, m, r, s, x and z (or in n
// without an accent mark anywhere in the word: hífen, pólen).
bool ForeignSpelling(const std::string& utf8Word);

}  // namespace zb::voicebench
