#pragma once
// A small database built in memory for tests: phones "_" (silence), "a" and
// "i" (voiced, harmonic periods of 100 samples = 160 Hz at 16 000 Hz, with
// different levels) and "s" (noise). Every pair exists except "s-i".
#include <cstdint>
#include <string>
#include <vector>

namespace zb::mbrola::testing {

inline constexpr int kRate = 16000;
inline constexpr int kPeriod = 100;
inline constexpr int kFramesPerHalf = 6;

std::vector<uint8_t> SyntheticDatabaseBytes();
// Writes it to a file in a fresh temporary folder; returns the path.
std::string WriteSyntheticDatabase(const std::string& folder, const std::string& name);

// Phoneme text to samples through a fresh synthesiser, reading after every
// complete line when `readAfterEachLine`.
std::vector<int16_t> Synthesize(const std::string& text, bool readAfterEachLine);

}  // namespace zb::mbrola::testing
