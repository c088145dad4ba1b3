/*
 * Renders espeak-ng phoneme input as 16-bit mono samples at the output rate, with the position of
 * each reported phoneme. The constructor sets up espeak-ng's process-wide state, which Render
 * relies on. Render runs one synthesis, during which Collect gathers samples and phoneme events,
 * then band-limits and resamples the result through soxr.
 */
#include "tools/mbrola-voicegen/espeak_renderer.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>

namespace zb::mbrola {
namespace {

struct Collected {
  std::vector<int16_t> samples;
  std::vector<std::pair<std::string, int>> phones;  // mnemonic, ms
};

// espeak-ng calls this once per chunk, so samples are appended; returning 0 lets the synthesis go
// on.
int Collect(short* wav, int count, espeak_EVENT* events) {
  auto* out = static_cast<Collected*>(events->user_data);
  if (wav != nullptr && count > 0) out->samples.insert(out->samples.end(), wav, wav + count);
  for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type == espeakEVENT_PHONEME) {
      // The event's name field has 8 bytes and no terminator when full; the ninth byte here
      // supplies it.
      char name[9] = {};
      for (int i = 0; i < 8 && e->id.string[i] != 0; ++i) name[i] = e->id.string[i];
      out->phones.emplace_back(name, e->audio_position);
    }
  }
  return 0;
}

}  // namespace

EspeakRenderer::EspeakRenderer(const std::string& voice, int pitchHz, int wordsPerMinute,
                               int outputRate, int bandEndHz)
    : outputRate_(outputRate), bandEndHz_(bandEndHz) {
  inputRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_PHONEME_EVENTS);
  if (inputRate_ <= 0 || espeak_SetVoiceByName(voice.c_str()) != EE_OK) return;
  espeak_SetSynthCallback(Collect);
  espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
  espeak_ng_SetConstF0(pitchHz);
  ok_ = true;
}

Rendering EspeakRenderer::Render(const std::string& phonemes) {
  Rendering result;
  if (!ok_) return result;
  Collected collected;
  const std::string text = "[[" + phonemes + "]]";
  // Synchronous mode finishes all callbacks before this returns, so `collected` can live on the
  // stack. The size counts the terminating zero.
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakPHONEMES, nullptr, &collected);
  if (collected.samples.empty()) return result;

  // Rounded up to leave room for a last partial sample: 1000 samples from 22050 to 16000 Hz give
  // 725.6, so 726.
  const size_t outputLength =
      size_t(std::ceil(double(collected.samples.size()) * outputRate_ / inputRate_));
  result.samples.resize(outputLength);
  size_t done = 0;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  // The voice's band ends below `bandEndHz`: what espeak-ng makes above
  // its harmonics is no harmonic of the pitch, and when the synthesiser
  // moves the pitch it is heard as lines that cross the harmonics.
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const double nyquist = std::min(inputRate_, outputRate_) / 2.0;
  // Band edges are fractions of the lower Nyquist rate: 6000 of 8000 Hz gives 0.7125 and 0.75.
  quality.passband_end = std::min(0.95, 0.95 * bandEndHz_ / nyquist);
  quality.stopband_begin = std::min(1.0, bandEndHz_ / nyquist);
  soxr_error_t error = soxr_oneshot(inputRate_, outputRate_, 1, collected.samples.data(), collected.samples.size(),
                                    nullptr, result.samples.data(), outputLength, &done, &io, &quality, nullptr);
  if (error != nullptr) return {};
  result.samples.resize(done);
  for (const auto& [name, ms] : collected.phones) {
    // Milliseconds become output samples: 250 ms at 16000 Hz is 4000.
    result.phones.push_back({name, double(ms) * outputRate_ / 1000.0});
  }
  return result;
}

}  // namespace zb::mbrola
