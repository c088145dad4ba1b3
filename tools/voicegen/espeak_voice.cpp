/*
 * Drives espeak-ng through one callback: Run hands the library a local Collected, CollectSamples
 * fills it during espeak_Synth, and the public methods return all its samples, the slice of one
 * word, or the phoneme trace written meanwhile. The constructor sets ok_ only after the library
 * and voice are ready; until then the methods return empty results.
 */
#include "tools/voicegen/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zb::voicegen {
namespace {

constexpr int kRate = 22050;

struct Collected {
  std::vector<int16_t> samples;
  std::vector<size_t> wordStarts;  // in samples
};

int CollectSamples(short* wav, int count, espeak_EVENT* events) {
  auto* out = static_cast<Collected*>(events->user_data);
  for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    // audio_position is in milliseconds: 500 becomes sample 500 * 22050 / 1000 = 11025.
    if (e->type == espeakEVENT_WORD)
      out->wordStarts.push_back(static_cast<size_t>(e->audio_position) * kRate / 1000);
  }
  if (wav != nullptr && count > 0) out->samples.insert(out->samples.end(), wav, wav + count);
  // Zero tells the library to go on; a non-zero result would stop the synthesis.
  return 0;
}

Collected Run(std::string_view utf8Text) {
  Collected c;
  // The copy supplies the terminating null that a string_view may lack.
  const std::string text(utf8Text);
  // In synchronous mode this returns only after the last callback, so the address of the local c
  // stays valid for as long as the library uses it.
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES,
               nullptr, &c);
  return c;
}

}  // namespace

EspeakVoice::EspeakVoice(int rate, int pitchRange) {
  // The library returns its sample rate, or -1 on failure. Another rate would make the word
  // offsets computed with kRate wrong.
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) != kRate) return;
  if (espeak_SetVoiceByName("pt-br") != EE_OK) return;
  espeak_SetSynthCallback(CollectSamples);
  espeak_SetParameter(espeakRATE, rate, 0);
  espeak_SetParameter(espeakRANGE, pitchRange, 0);
  ok_ = true;
}

std::vector<int16_t> EspeakVoice::Synthesize(std::string_view utf8Text) {
  if (!ok_) return {};
  return Run(utf8Text).samples;
}

std::vector<int16_t> EspeakVoice::SynthesizeWordOf(std::string_view utf8Phrase, size_t word) {
  if (!ok_) return {};
  Collected c = Run(utf8Phrase);
  if (word >= c.wordStarts.size()) return {};
  // Word starts are clamped to the audio collected. With starts 0, 11025 and 22050, word 1 keeps
  // samples 11025 to 22049; the last word runs to the end of the audio.
  const size_t start = std::min(c.wordStarts[word], c.samples.size());
  const size_t end = word + 1 < c.wordStarts.size() ? std::min(c.wordStarts[word + 1], c.samples.size())
                                                    : c.samples.size();
  if (start >= end) return {};
  return {c.samples.begin() + static_cast<std::ptrdiff_t>(start), c.samples.begin() + static_cast<std::ptrdiff_t>(end)};
}

std::string EspeakVoice::SpokenPhonemes(std::string_view utf8Text) {
  if (!ok_) return "";
  char* buffer = nullptr;
  size_t size = 0;
  FILE* trace = open_memstream(&buffer, &size);
  if (trace == nullptr) return "";
  espeak_SetPhonemeTrace(1, trace);  // mnemonics of what is synthesised
  Run(utf8Text);
  // The order matters: tracing stops before its stream is closed, fclose makes buffer and size
  // final, and the buffer must then be freed here, after it has been copied.
  espeak_SetPhonemeTrace(0, nullptr);
  std::fclose(trace);
  std::string text(buffer, size);
  std::free(buffer);
  // One line per clause: blanks between words, no line ends.
  std::string out;
  for (char c : text) {
    const bool blank = c == '\n' || c == ' ';
    // Skips leading blanks and runs of blanks, so "a", two line ends and "b" become "a b".
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace zb::voicegen
