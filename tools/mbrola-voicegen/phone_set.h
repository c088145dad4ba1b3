#pragma once
// The voice's phone alphabet (the names the Quiva engine's rules write) and
// how each is rendered in espeak-ng's Brazilian Portuguese phoneme input.
#include <string>
#include <string_view>
#include <vector>

namespace zb::mbrola {

enum class PhoneClass { kSilence, kVowel, kGlide, kStop, kOther };

struct PhoneSpec {
  const char* name;      // our name
  const char* espeak;    // espeak-ng phoneme mnemonic
  PhoneClass kind;
};

const std::vector<PhoneSpec>& PhoneSet();
const PhoneSpec* FindPhone(std::string_view name);

}  // namespace zb::mbrola
