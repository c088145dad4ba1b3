#pragma once
// Cuts one diphone out of a constant-pitch rendering of its carrier word:
// from the centre of the first phone to the centre of the second (inside
// the closure for stops; in the silence for "_"), as whole frames of one
// period that all start at the same phase of the fundamental.
#include <optional>
#include <string>
#include <vector>

#include "quiva/mbrola/database_writer.h"
#include "tools/mbrola-voicegen/espeak_renderer.h"
#include "tools/mbrola-voicegen/phone_set.h"

namespace zb::mbrola {

// The carrier word for a pair, in espeak-ng phoneme input, and the espeak-ng
// names in the order they are rendered (pre, first, second, post).
struct Carrier {
  std::string phonemes;
  std::vector<std::string> sequence;
  int firstIndex = -1, secondIndex = -1;  // positions of the pair; -1 for "_"
};
Carrier MakeCarrier(const PhoneSpec& first, const PhoneSpec& second);

// The diphone, or nothing when the rendering does not hold the carrier's
// phones.
std::optional<DiphoneRecord> CutDiphone(const PhoneSpec& first, const PhoneSpec& second,
                                        const Carrier& carrier, const Rendering& rendering, int period);

// Frames whose period repeats (the fundamental at the database pitch) and
// that are loud enough; `samples` holds whole frames.
std::vector<bool> VoicedFrames(const std::vector<int16_t>& samples, int period);

}  // namespace zb::mbrola
