#include "tools/mbrola-voicegen/phone_set.h"

namespace zb::mbrola {

const std::vector<PhoneSpec>& PhoneSet() {
  using enum PhoneClass;
  // Sounds by phonetics: "@" is nasal [ɐ̃], "ee"/"oo" the open vowels,
  // "en"/"in"/"on"/"un" the nasal ones, "w"/"y" the glides (also unstressed
  // final o and e), "r" the tap, "rr" the strong r, "r2" a weakened final
  // tap, "m2" a short nasal closure, "s2" a final s, "x" [ʃ], "j" [ʒ].
  static const std::vector<PhoneSpec> phones = {
      {"_", "_", kSilence}, {"a", "a", kVowel},   {"@", "&~", kVowel}, {"e", "e", kVowel},
      {"ee", "E", kVowel},  {"en", "e~", kVowel}, {"i", "i", kVowel},  {"in", "i~", kVowel},
      {"o", "o", kVowel},   {"oo", "O", kVowel},  {"on", "o~", kVowel}, {"u", "u", kVowel},
      {"un", "u~", kVowel}, {"w", "w", kGlide},   {"y", "y", kGlide},  {"b", "b", kStop},
      {"d", "d", kStop},    {"g", "g", kStop},    {"k", "k", kStop},   {"p", "p", kStop},
      {"t", "t", kStop},    {"f", "f", kOther},   {"v", "v", kOther},  {"s", "s", kOther},
      {"s2", "s", kOther},  {"z", "z", kOther},   {"x", "S", kOther},  {"j", "Z", kOther},
      {"h", "h", kOther},   {"l", "l", kOther},   {"lh", "l^", kOther}, {"m", "m", kOther},
      {"m2", "m", kOther},  {"n", "n", kOther},   {"nh", "n^", kOther}, {"r", "r", kOther},
      {"r2", "r", kOther},  {"rr", "x", kOther},
  };
  return phones;
}

const PhoneSpec* FindPhone(std::string_view name) {
  for (const PhoneSpec& p : PhoneSet()) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

}  // namespace zb::mbrola
