#pragma once
// Writing the generated sounds: 8-bit unsigned mono WAV files at 11 025 Hz
// and the diphone database (a sorted index of 15-byte entries and one file
// of samples).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zb::voicegen {

bool WriteWave8(const std::string& path, const std::vector<uint8_t>& samples);

// Units keyed by upper-case name (at most 8 characters; longer names and
// units over 65 535 samples are left out and returned).
std::vector<std::string> WriteDiphoneDatabase(const std::string& indexPath, const std::string& samplePath,
                                              const std::map<std::string, std::vector<uint8_t>>& units);

}  // namespace zb::voicegen
