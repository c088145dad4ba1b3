#pragma once
// How [SERVFALA] VOZ, VELOCIDADE and TOM reach espeak-ng.
//
// Voice numbers count espeak-ng's voices from 1 in this fixed order:
// Brazilian Portuguese first, then European Portuguese, then every other
// voice by language and identifier. Voice 0, a number below 0 and a number
// beyond the list all select voice 1.
//
// VELOCIDADE is words per minute, as espeak-ng takes it (80..450; 0 keeps
// espeak-ng's default of 175). A rate on the SAPI 5 scale (-10..10, kind
// 54) becomes 175 x 3^(rate / 10) words per minute.
//
// TOM is a base pitch in hertz (0 keeps espeak-ng's default). It maps to
// espeak-ng's pitch 0..100 by straight lines between these points:
//   hertz     50   80  100  130  170  220  300
//   espeak     0   20   35   50   65   80  100
#include <cstdint>
#include <vector>

#include "tradutor/engine/helper_protocol.h"

namespace zb {

std::vector<helper::VoiceEntry> OrderEspeakVoices(std::vector<helper::VoiceEntry> voices);
// Index (0-based) of voice number `voice` (1-based) in a list of `count`.
size_t VoiceIndex(int32_t voice, size_t count);
int32_t EspeakPitchFromHertz(int32_t hertz);
int32_t WordsPerMinuteFromSapi5Rate(int32_t rate);

}  // namespace zb
