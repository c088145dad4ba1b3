#include "tools/voicegen/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <string>

namespace zb::voicegen {
namespace {

int CollectSamples(short* wav, int count, espeak_EVENT* events) {
  if (wav != nullptr && count > 0) {
    auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
    out->insert(out->end(), wav, wav + count);
  }
  return 0;
}

}  // namespace

EspeakVoice::EspeakVoice(int rate, int pitchRange) {
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) != 22050) return;
  if (espeak_SetVoiceByName("pt-br") != EE_OK) return;
  espeak_SetSynthCallback(CollectSamples);
  espeak_SetParameter(espeakRATE, rate, 0);
  espeak_SetParameter(espeakRANGE, pitchRange, 0);
  ok_ = true;
}

std::vector<int16_t> EspeakVoice::Synthesize(std::string_view utf8Text) {
  std::vector<int16_t> samples;
  if (!ok_) return samples;
  const std::string text(utf8Text);
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
               espeakCHARS_UTF8 | espeakPHONEMES, nullptr, &samples);
  return samples;
}

}  // namespace zb::voicegen
