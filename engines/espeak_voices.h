#pragma once
// How [SERVFALA] VOZ, VELOCIDADE and TOM reach espeak-ng.
//
// Voice numbers count espeak-ng's voices from 1 in this fixed order:
// Brazilian Portuguese first, then European Portuguese, then every other
// voice by language and identifier. Voice 0, a number below 0 and a number
// beyond the list all select voice 1.
//
// VELOCIDADE is words per minute, as espeak-ng takes it (80..450, a value
// outside is taken as the nearer end; 0 keeps espeak-ng's default of 175).
// A rate on the SAPI 5 scale (-10..10, kind 54; outside, the nearer end)
// becomes 175 x 3^(rate / 10) words per minute, at least 80: 10 is three
// times as fast as 0, -10 about half as fast (espeak-ng goes no slower).
//
// TOM is a base pitch in hertz (0 keeps espeak-ng's default). It maps
// monotonically to the espeak-ng pitch setting (1..100) that speaks at that
// median pitch, as far as the voice reaches (about 77..180 Hz for the
// Brazilian voice); lower and higher TOM values get its lowest and highest.
#include <cstdint>
#include <vector>

#include "engines/helper_protocol.h"

namespace zb {

std::vector<helper::VoiceEntry> OrderEspeakVoices(std::vector<helper::VoiceEntry> voices);
// Index (0-based) of voice number `voice` (1-based) in a list of `count`.
size_t VoiceIndex(int32_t voice, size_t count);
int32_t EspeakPitchFromHertz(int32_t hertz);
int32_t WordsPerMinuteFromSapi5Rate(int32_t rate);
// The kind 4 VELOCIDADE as espeak-ng's rate (0: its default).
int32_t EspeakWordsPerMinute(int32_t speed);

}  // namespace zb
