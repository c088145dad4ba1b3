// The phone-object entry points, which the Quiva engine never calls: a
// phone with its pitch points, kept for callers that build phones
// themselves. Shared by both of our libraries.
#include <new>
#include <string>
#include <vector>

#include "quiva/mbrola/exported.h"
#include "quiva/mbrola/phoneme_line.h"

struct MbrolaPhone {
  std::string name;
  float lengthMs = 0;
  std::vector<zb::mbrola::PitchPoint> pitch;
};
struct MbrolaParser;

// Custom parsers are not supported: phoneme lines are always read as text.
ZB_EXPORT void setParser_MBR(MbrolaParser*) {}

ZB_EXPORT MbrolaPhone* init_Phone(char* name, float lengthMs) {
  try {
    auto* phone = new MbrolaPhone;
    phone->name = name != nullptr ? name : "_";
    phone->lengthMs = lengthMs;
    return phone;
  } catch (...) {
    return nullptr;
  }
}

ZB_EXPORT void reset_Phone(MbrolaPhone* phone) {
  if (phone != nullptr) phone->pitch.clear();
}

ZB_EXPORT void close_Phone(MbrolaPhone* phone) { delete phone; }

ZB_EXPORT void appendf0_Phone(MbrolaPhone* phone, float position, float f0) {
  try {
    if (phone != nullptr && phone->pitch.size() < zb::mbrola::kMaxPitchPoints) {
      phone->pitch.push_back({position, f0});
    }
  } catch (...) {
  }
}
