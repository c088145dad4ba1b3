#pragma once
// The sound of a diphone-database unit, as espeak-ng phoneme input. Unit
// names are "$" plus our phoneme letters, upper case, with "CIRC" after a
// closed vowel and "TIL" after a nasal one ("$KACIRC", "$AWTIL").
#include <string>
#include <string_view>
#include <vector>

namespace zb::voicegen {

// The espeak-ng pt-br phonemes of a unit (stress mark before its vowel), or
// "" when the name holds a letter outside our alphabet.
std::string UnitToEspeakPhonemes(std::string_view unitName);

// The units every text may fall back on: each vowel (plain, closed, nasal),
// each consonant and onset digraph alone, the glides and the nasal murmur.
std::vector<std::string> SinglePhoneUnits();

}  // namespace zb::voicegen
