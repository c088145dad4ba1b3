// voicegen: makes the built-in voice's recordings from the espeak-ng library.
//
//   voicegen inventory RULES EXCEPTIONS OUT_UNITS_TXT TEXT_FILE...
//       lists every database unit the voice asks for over the texts (word
//       lists, one entry a line), plus the single phones the fallbacks need.
//   voicegen database UNITS_TXT INDEX_FILE SAMPLE_FILE RATE
//       synthesises every unit of the list at RATE words per minute.
//   voicegen letters FOLDER RATE
//       writes the character, number, calendar and signal sounds and the
//       dial tones into FOLDER.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/voicegen/dsp.h"
#include "tools/voicegen/dtmf.h"
#include "tools/voicegen/espeak_voice.h"
#include "tools/voicegen/recorded_words.h"
#include "tools/voicegen/sound_files.h"
#include "tools/voicegen/unit_inventory.h"
#include "tools/voicegen/unit_phonemes.h"

namespace zb::voicegen {
namespace {

constexpr int kPitchRange = 12;           // flat, so units join without pitch jumps
constexpr float kSilenceThreshold = 400;  // of 32 768
constexpr size_t kPlosiveLead = 150;      // samples of closure kept before a burst (14 ms)
constexpr size_t kZeroWindow = 40;        // samples searched for a zero crossing
constexpr size_t kFade = 30;              // samples (2.7 ms)
constexpr float kPeakTarget = 110;        // of 127: the loudest 0.01% of a sound set

bool StartsWithPlosive(std::string_view phonemes) {
  return !phonemes.empty() && std::string_view("ptkbdg").find(phonemes[0]) != std::string_view::npos;
}

std::vector<float> Clean(const std::vector<int16_t>& raw, size_t lead) {
  std::vector<float> s = TrimSilence(Resample22050To11025(raw), kSilenceThreshold, lead, 0);
  s = CutAtZeroCrossings(s, kZeroWindow);
  ApplyFades(s, kFade);
  return s;
}

// One gain for a whole set of sounds, so they share one loudness.
template <typename Map>
float SetGain(const Map& sounds) {
  std::vector<const std::vector<float>*> all;
  for (const auto& [name, s] : sounds) all.push_back(&s);
  const float level = PercentileLevel(all, 0.9999);
  return level > 0 ? kPeakTarget / level : 1.0f;
}

int Inventory(int argc, char** argv) {
  if (argc < 6) return 2;
  LetterRules rules;
  if (!rules.LoadLetterRules(argv[2]) || !rules.LoadWordExceptions(argv[3])) {
    std::fprintf(stderr, "voicegen: cannot read %s or %s\n", argv[2], argv[3]);
    return 1;
  }
  std::set<std::string> units;
  for (int i = 5; i < argc; ++i)
    for (const std::string& line : ReadWordList(argv[i])) CollectUnits(rules, line, units);
  for (const std::string& u : SinglePhoneUnits()) units.insert(u);
  std::ofstream out(argv[4]);
  size_t unusable = 0;
  for (const std::string& u : units) {
    if (u.size() > 8 || UnitToEspeakPhonemes(u).empty()) { ++unusable; continue; }
    out << u << '\n';
  }
  std::printf("voicegen: %zu units (%zu names left to the fallbacks)\n", units.size() - unusable, unusable);
  return out ? 0 : 1;
}

int Database(int argc, char** argv) {
  if (argc < 6) return 2;
  EspeakVoice voice(std::stoi(argv[5]), kPitchRange);
  if (!voice.ok()) { std::fprintf(stderr, "voicegen: espeak-ng pt-br is not available\n"); return 1; }
  std::ifstream list(argv[2]);
  std::map<std::string, std::vector<float>> sounds;
  std::string name;
  while (std::getline(list, name)) {
    const std::string phonemes = UnitToEspeakPhonemes(name);
    if (phonemes.empty()) continue;
    const std::string bare = phonemes[0] == '\'' ? phonemes.substr(1) : phonemes;
    sounds[name] = Clean(voice.Synthesize("[[" + phonemes + "]]"), StartsWithPlosive(bare) ? kPlosiveLead : 0);
  }
  const float gain = SetGain(sounds);
  std::map<std::string, std::vector<uint8_t>> units;
  for (const auto& [n, s] : sounds) units[n] = ToUnsigned8(s, gain);
  for (const std::string& left : WriteDiphoneDatabase(argv[3], argv[4], units))
    std::fprintf(stderr, "voicegen: unit %s left out\n", left.c_str());
  return 0;
}

int Letters(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string folder = std::string(argv[2]) + "/";
  EspeakVoice voice(std::stoi(argv[3]), 40);
  if (!voice.ok()) { std::fprintf(stderr, "voicegen: espeak-ng pt-br is not available\n"); return 1; }
  std::map<std::string, std::vector<float>> sounds;
  for (const auto& table : {CharacterSounds(), NumberAndCalendarWords(), SignalWords()}) {
    for (const RecordedWord& w : table) {
      if (w.text.empty()) {
        // Control codes: a short soft tick, 20 ms of a decaying 600 Hz tone.
        std::vector<float> tick(220);
        for (size_t i = 0; i < tick.size(); ++i)
          tick[i] = 3000.0f * std::exp(-static_cast<float>(i) / 60.0f) * std::sin(0.342f * static_cast<float>(i));
        sounds[w.fileName] = tick;
      } else if (!w.phrase.empty()) {
        sounds[w.fileName] = Clean(voice.SynthesizeWordOf(w.phrase, w.word), 0);
      } else {
        sounds[w.fileName] = Clean(voice.Synthesize(w.text), kPlosiveLead);
      }
    }
  }
  const float gain = SetGain(sounds);
  bool ok = true;
  for (const auto& [n, s] : sounds) ok &= WriteWave8(folder + n + ".wav", ToUnsigned8(s, gain));
  for (char key : std::string_view("0123456789*#")) {
    const std::string file = std::string("dtmf_") + (key == '*' ? 'X' : key) + ".wav";
    ok &= WriteWave8(folder + file, DialTone(key, 100));
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace zb::voicegen

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  int rc = 2;
  if (mode == "inventory") rc = zb::voicegen::Inventory(argc, argv);
  else if (mode == "database") rc = zb::voicegen::Database(argc, argv);
  else if (mode == "letters") rc = zb::voicegen::Letters(argc, argv);
  if (rc == 2) std::fprintf(stderr, "usage: voicegen inventory|database|letters ... (see the source's head)\n");
  return rc;
}
