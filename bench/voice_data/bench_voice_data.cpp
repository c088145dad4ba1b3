// bench_voice_data: the measured goals of the built-in voice's data.
//
//   bench_voice_data [--data ROOT] [--words LIST]
//       coverage: the share of the list's words whose every unit request is
//       served by the database directly or through the fallbacks (never by
//       the noise filler or silence), for each unit set of the default
//       ZEMBRA.INI; pronunciation: the share of words whose phonemes agree
//       with espeak-ng pt-br phoneme for phoneme (open and closed e and o
//       merged, and strictly) and by the stressed syllable; speaking time of
//       a game sentence at each speed.
//   bench_voice_data [--data ROOT] --wav OUT.wav [--speed N] TEXT
//       writes what the voice says for a UTF-8 text into a WAV file.
#include <espeak-ng/speak_lib.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/voice_data/phoneme_compare.h"
#include "platform/ini_file.h"
#include "platform/text_encoding.h"
#include "tradutor/diphone_voice.h"

namespace {

using zb::DiphoneVoice;

// Gathers the played images in memory.
class MemorySink : public zb::SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t* image, size_t size) override {
    if (size > 44) samples.insert(samples.end(), image + 44, image + size);
  }
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
  std::vector<uint8_t> samples;
};

struct SpeedSettings {
  std::string database;
  int cut = 0, kept = 0, pause = 0;
};

SpeedSettings ReadSpeed(const std::string& ini, int speed) {
  const std::string n = std::to_string(speed);
  auto number = [&](const char* key) {
    return std::atoi(zb::ReadProfileStringFile(ini, "SINTETIZADOR", key + n, "0", 255).c_str());
  };
  return {zb::ReadProfileStringFile(ini, "SINTETIZADOR", "DIFONES" + n, "", 9), number("CORTEFON"),
          number("SOBRAFON"), number("INTERPAL")};
}

struct Voice {
  MemorySink sink;
  zb::RandomGenerator random;
  zb::Paths paths;
  DiphoneVoice voice{sink, random, paths};
  Voice(const std::string& root, const SpeedSettings& s) {
    paths.systemDir = "/nonexistent/";
    paths.dataRoot = root;
    voice.databaseName = s.database;
    voice.SetDiphoneParameters(s.cut, s.kept, s.pause);
  }
};

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string EspeakPhonemes(const std::string& utf8) {
  const void* p = utf8.c_str();
  std::string out;
  while (p != nullptr) {
    const char* r = espeak_TextToPhonemes(&p, espeakCHARS_UTF8, 0);
    if (r != nullptr) out += r;
  }
  return out;
}

void MeasureCoverage(const std::string& root, const std::vector<std::string>& words) {
  const std::string ini = root + "ZEMBRA.INI";
  std::map<std::string, bool> done;
  for (int speed = 1; speed <= 5; ++speed) {
    const SpeedSettings s = ReadSpeed(ini, speed);
    if (done[s.database]) continue;
    done[s.database] = true;
    Voice v(root, s);
    if (v.voice.OpenDiphoneVoice() != 0) { std::printf("coverage %s: cannot open\n", s.database.c_str()); continue; }
    bool failed = false;
    size_t direct = 0, fallback = 0, uncovered = 0;
    v.voice.unitTrace = [&](const zb::UnitLookup& u) {
      if (u.outcome == zb::UnitOutcome::Noise || u.outcome == zb::UnitOutcome::Silent) failed = true;
      if (u.depth == 0) (u.outcome == zb::UnitOutcome::Found ? direct : fallback)++;
    };
    for (const std::string& w : words) {
      failed = false;
      v.voice.SynthesizeText(v.voice.letterRules().TextToPhonemes(zb::Utf8ToCp1252(w)));
      v.sink.samples.clear();
      if (failed) {
        if (++uncovered <= 5) std::printf("  not covered: %s\n", w.c_str());
      }
    }
    std::printf("coverage %s: %.3f%% of %zu words (%zu unit requests direct, %zu through fallbacks)\n",
                s.database.c_str(), 100.0 * (words.size() - uncovered) / words.size(), words.size(), direct,
                fallback);
  }
}

void MeasurePronunciation(const std::string& root, const std::vector<std::string>& words, const char* misses) {
  zb::LetterRules rules;
  rules.LoadLetterRules(root + "som/difones/regras.rgr");
  rules.LoadWordExceptions(root + "som/difones/portug.exc");
  std::ofstream missFile(misses != nullptr ? misses : "/dev/null");
  size_t merged = 0, strict = 0, stress = 0, counted = 0;
  for (const std::string& w : words) {
    if (w.find_first_of("-' .") != std::string::npos) continue;  // compounds and abbreviations
    const std::string ours = rules.TextToPhonemes(zb::Utf8ToCp1252(w));
    const std::string theirs = EspeakPhonemes(w);
    const auto a = zb::voicebench::FromOurPhonemeText(ours);
    const auto b = zb::voicebench::FromEspeak(theirs);
    ++counted;
    const bool same = zb::voicebench::SamePhonemes(a, b, true);
    merged += same;
    strict += zb::voicebench::SamePhonemes(a, b, false);
    stress += a.stressedSyllable == b.stressedSyllable;
    if (!same || a.stressedSyllable != b.stressedSyllable) {
      std::string x, y;
      for (auto& t : a.phonemes) x += t + " ";
      for (auto& t : b.phonemes) y += t + " ";
      missFile << w << "\t" << ours << "\t" << theirs << "\t" << x << "\t" << y << "\t" << a.stressedSyllable
               << " " << b.stressedSyllable << "\n";
    }
  }
  std::printf("pronunciation over %zu words: phonemes agree %.1f%% (e/E, o/O merged), %.1f%% strictly;"
              " stressed syllable agrees %.1f%%\n",
              counted, 100.0 * merged / counted, 100.0 * strict / counted, 100.0 * stress / counted);
}

void MeasureSpeakingTime(const std::string& root) {
  const std::string sentence = "A terra está sendo comercializada a vinte almudes por alqueire.";
  for (int speed = 1; speed <= 5; ++speed) {
    Voice v(root, ReadSpeed(root + "ZEMBRA.INI", speed));
    if (v.voice.OpenDiphoneVoice() != 0) continue;
    const auto start = std::chrono::steady_clock::now();
    v.voice.SynthesizeText(v.voice.letterRules().TextToPhonemes(zb::Utf8ToCp1252(sentence)));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("speed %d: %.2f s of speech for a 10-word sentence (made in %.1f ms)\n", speed,
                v.sink.samples.size() / 11025.0, ms);
  }
}

int WriteWave(const std::string& root, const std::string& path, int speed, const std::string& text) {
  Voice v(root, ReadSpeed(root + "ZEMBRA.INI", speed));
  if (int rc = v.voice.OpenDiphoneVoice(); rc != 0) { std::fprintf(stderr, "cannot open the voice: %d\n", rc); return 1; }
  v.voice.SynthesizeText(v.voice.letterRules().TextToPhonemes(zb::Utf8ToCp1252(text)));
  std::vector<uint8_t> header(44);
  const auto n = static_cast<uint32_t>(v.sink.samples.size());
  const uint32_t fields[] = {0x46464952, n + 36, 0x45564157, 0x20746d66, 16, 0x00010001, 11025, 11025, 0x00080001,
                             0x61746164, n};
  std::memcpy(header.data(), fields, sizeof fields);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), 44);
  out.write(reinterpret_cast<const char*>(v.sink.samples.data()), n);
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = ZB_DATA_ROOT_FOR_BENCH, wordList = "/usr/share/dict/brazilian", wav;
  const char* misses = nullptr;
  int speed = 3;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data" && i + 1 < argc) root = std::string(argv[++i]) + "/";
    else if (a == "--words" && i + 1 < argc) wordList = argv[++i];
    else if (a == "--wav" && i + 1 < argc) wav = argv[++i];
    else if (a == "--speed" && i + 1 < argc) speed = std::atoi(argv[++i]);
    else if (a == "--misses" && i + 1 < argc) misses = argv[++i];
    else text += (text.empty() ? "" : " ") + a;
  }
  if (!wav.empty()) return WriteWave(root, wav, speed, text);
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0 || espeak_SetVoiceByName("pt-br") != EE_OK) {
    std::fprintf(stderr, "espeak-ng pt-br is not available\n");
    return 1;
  }
  const std::vector<std::string> words = ReadLines(wordList);
  MeasureCoverage(root, words);
  MeasurePronunciation(root, words, misses);
  MeasureSpeakingTime(root);
  return 0;
}
