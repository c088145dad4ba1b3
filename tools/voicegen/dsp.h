#pragma once
// Signal steps of the voice generator: the synthesiser's 22 050 Hz output is
// low-pass filtered and decimated to 11 025 Hz, trimmed of silence, cut at
// zero crossings, faded at both ends and stored as unsigned 8-bit samples
// (128 is silence).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zb::voicegen {

// Low-pass (cut-off 4 800 Hz, below the new Nyquist of 5 512 Hz) then keeps
// every second sample.
std::vector<float> Resample22050To11025(const std::vector<int16_t>& input);

// Removes leading and trailing samples quieter than `threshold`, keeping up
// to `keepBefore` quiet samples in front (the closure of a plosive) and
// `keepAfter` at the end.
std::vector<float> TrimSilence(const std::vector<float>& samples, float threshold,
                               size_t keepBefore, size_t keepAfter);

// Moves the start forward and the end backward to the nearest sign change,
// looking at most `window` samples, so a unit starts and ends near zero.
std::vector<float> CutAtZeroCrossings(const std::vector<float>& samples, size_t window);

// Linear fade-in and fade-out over `length` samples each.
void ApplyFades(std::vector<float>& samples, size_t length);

// The level below which `fraction` (0..1) of the absolute sample values lie.
float PercentileLevel(const std::vector<const std::vector<float>*>& sounds, double fraction);

// Scales by `gain` and stores as unsigned 8-bit: 128 + value, clipped to
// 1..255 (so a full-scale value never wraps).
std::vector<uint8_t> ToUnsigned8(const std::vector<float>& samples, float gain);

}  // namespace zb::voicegen
