// bench_voice_data: the measured goals of the built-in voice's data.
//
//   bench_voice_data [--data ROOT] [--words LIST] [--sayings FORTUNES] [--misses OUT]
//       coverage: the share of the words (of the list and the sayings) whose
//       every unit request is served by the database directly or through the
//       fallbacks (never by the noise filler or silence), for each unit set
//       of the default ZEMBRA.INI; pronunciation: the share of words whose
//       phonemes agree with espeak-ng pt-br phoneme for phoneme (strictly and
//       with open and closed e and o merged) and by the stressed syllable,
//       over the held-out half of the sayings, the tuning half and the list;
//       speaking time of a game sentence at each speed. OUT receives the
//       disagreements of the tuning half and the list (never the held-out
//       half's). --pronunciation measures the pronunciation alone.
//   bench_voice_data --suggest-exceptions OUT
//       writes exception entries that would mend the disagreements of the
//       tuning half and the word list (stress marked in upper case), to be
//       checked by ear.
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

#include "tests/support/phoneme_compare.h"
#include "bench/voice_data/saying_corpus.h"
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
    voice.SetDatabaseName(s.database);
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

// Units over every word: how many unit requests the sets serve directly or
// through the fallbacks, and how many end in the noise filler or are skipped
// silently (both faults: every unit the rules make must sound).
void MeasureCoverage(const std::string& root, const std::vector<std::string>& words) {
  const std::string ini = root + "ZEMBRA.INI";
  std::map<std::string, bool> done;
  for (int speed = 1; speed <= 5; ++speed) {
    const SpeedSettings s = ReadSpeed(ini, speed);
    if (done[s.database]) continue;
    done[s.database] = true;
    Voice v(root, s);
    if (v.voice.OpenDiphoneVoice(zb::IniFile()) != 0) { std::printf("coverage %s: cannot open\n", s.database.c_str()); continue; }
    bool failed = false;
    size_t direct = 0, fallback = 0, noise = 0, silent = 0, uncovered = 0;
    std::map<std::string, size_t> missing;
    v.voice.SetUnitTrace([&](const zb::UnitLookup& u) {
      if (u.outcome == zb::UnitOutcome::Noise || u.outcome == zb::UnitOutcome::Silent) {
        failed = true;
        ++missing[u.name];
        (u.outcome == zb::UnitOutcome::Noise ? noise : silent)++;
      }
      if (u.depth == 0) (u.outcome == zb::UnitOutcome::Found ? direct : fallback)++;
    });
    for (const std::string& w : words) {
      failed = false;
      v.voice.SynthesizeText(v.voice.letterRules().TextToPhonemes(zb::Utf8ToCp1252(w)));
      v.sink.samples.clear();
      if (failed && ++uncovered <= 5) std::printf("  not covered: %s\n", w.c_str());
    }
    std::printf("coverage %s: %.3f%% of %zu words (%zu unit requests direct, %zu through fallbacks;"
                " %zu silently skipped, %zu noise fillers)\n",
                s.database.c_str(), 100.0 * static_cast<double>(words.size() - uncovered) / static_cast<double>(words.size()),
                words.size(), direct, fallback, silent, noise);
    size_t shown = 0;
    for (const auto& [name, n] : missing)
      if (shown++ < 10) std::printf("  missing unit %s: %zu\n", name.c_str(), n);
  }
}

struct Agreement {
  size_t words = 0, merged = 0, strict = 0, stress = 0;
  double tokens = 0, strictTokens = 0;
  // The words of Portuguese spelling alone (loan words and foreign names
  // left out), and how many foreign-spelled words there were.
  size_t nativeWords = 0, nativeStrict = 0, nativeStress = 0;
};

// Compares our phonemes with espeak-ng's for every word of `counts` (word ->
// occurrences). Disagreements go to `misses` when it is open.
Agreement ComparePronunciation(zb::LetterRules& rules, const std::map<std::string, int>& counts,
                               std::ofstream* misses, const char* set) {
  Agreement a;
  for (const auto& [w, count] : counts) {
    if (w.find_first_of("-' .") != std::string::npos) continue;  // compounds and abbreviations
    const std::string ours = rules.TextToPhonemes(zb::Utf8ToCp1252(w));
    // A word the rules spell ("www", "http") is said letter by letter by both
    // voices: letter names, not a pronunciation to compare.
    if (ours.find("[ /_") != std::string::npos) continue;
    // The speech front end spells "www" before the rules see it.
    if (w == "www") continue;
    const std::string theirs = EspeakPhonemes(w);
    const auto x = zb::voicebench::FromOurPhonemeText(ours);
    const auto y = zb::voicebench::FromEspeak(theirs);
    ++a.words;
    a.tokens += count;
    const bool same = zb::voicebench::SamePhonemes(x, y, true);
    const bool strict = zb::voicebench::SamePhonemes(x, y, false);
    a.merged += same;
    a.strict += strict;
    a.strictTokens += strict ? count : 0;
    a.stress += x.stressedSyllable == y.stressedSyllable;
    if (!zb::voicebench::ForeignSpelling(w)) {
      ++a.nativeWords;
      a.nativeStrict += strict;
      a.nativeStress += x.stressedSyllable == y.stressedSyllable;
    }
    if (misses != nullptr && (!strict || x.stressedSyllable != y.stressedSyllable)) {
      std::string p, q;
      for (auto& t : x.phonemes) p += t + " ";
      for (auto& t : y.phonemes) q += t + " ";
      *misses << set << "\t" << count << "\t" << w << "\t" << ours << "\t" << theirs << "\t" << p << "\t" << q
              << "\t" << x.stressedSyllable << " " << y.stressedSyllable << "\n";
    }
  }
  return a;
}

void PrintAgreement(const char* set, const Agreement& a) {
  auto pc = [](double n, double d) { return d > 0 ? 100.0 * n / d : 0.0; };
  std::printf("pronunciation, %s: %zu words; identical %.1f%% (e/E, o/O distinguished; %zu words), %.1f%% (merged);"
              " same stressed syllable %.1f%% (%zu words); identical weighted by occurrences %.1f%%\n",
              set, a.words, pc(static_cast<double>(a.strict), static_cast<double>(a.words)), a.strict,
              pc(static_cast<double>(a.merged), static_cast<double>(a.words)),
              pc(static_cast<double>(a.stress), static_cast<double>(a.words)), a.stress, pc(a.strictTokens, a.tokens));
  std::printf("  of which %zu words spelled as Portuguese: identical %.1f%%, same stressed syllable %.1f%%;"
              " %zu foreign-spelled words\n",
              a.nativeWords, pc(static_cast<double>(a.nativeStrict), static_cast<double>(a.nativeWords)),
              pc(static_cast<double>(a.nativeStress), static_cast<double>(a.nativeWords)), a.words - a.nativeWords);
}

// The held-out half of the sayings is measured only: its disagreements are
// never written out, so they cannot steer the rules.
void MeasurePronunciation(const std::string& root, const std::vector<std::string>& words,
                          const std::vector<std::string>& sayings, const char* missesPath) {
  zb::LetterRules rules;
  rules.LoadLetterRules(root + "som/difones/regras.rgr");
  rules.LoadWordExceptions(root + "som/difones/portug.exc");
  std::ofstream misses(missesPath != nullptr ? missesPath : "/dev/null");
  using zb::voicebench::Half;
  if (!sayings.empty()) {
    const auto heldOut = zb::voicebench::WordCounts(zb::voicebench::SayingsOf(sayings, Half::HeldOut));
    const auto tuning = zb::voicebench::WordCounts(zb::voicebench::SayingsOf(sayings, Half::Tuning));
    PrintAgreement("sayings held out (odd)", ComparePronunciation(rules, heldOut, nullptr, ""));
    std::map<std::string, int> unseen;
    for (const auto& [w, n] : heldOut)
      if (!tuning.contains(w)) unseen[w] = n;
    PrintAgreement("held out, words not in the tuning half", ComparePronunciation(rules, unseen, nullptr, ""));
    PrintAgreement("sayings tuning half (even)", ComparePronunciation(rules, tuning, &misses, "tuning"));
  }
  std::map<std::string, int> list;
  for (const std::string& w : words) list[w] = 1;
  PrintAgreement("word list", ComparePronunciation(rules, list, &misses, "list"));
}

// For the words of the tuning half that disagree with espeak-ng, tries
// exception entries that mark the stress in upper case on each vowel in turn
// (an e or o also with the open ' and closed ^ marks) and writes the best
// entry that mends the word: phoneme for phoneme first, else the stress.
// The entries are suggestions to be checked by ear before any is taken.
void SuggestExceptions(const std::string& root, const std::vector<std::string>& sayings,
                       const std::vector<std::string>& words, const char* outPath) {
  zb::LetterRules rules, probe;
  rules.LoadLetterRules(root + "som/difones/regras.rgr");
  rules.LoadWordExceptions(root + "som/difones/portug.exc");
  probe.LoadLetterRules(root + "som/difones/regras.rgr");
  std::ofstream out(outPath);
  auto tuning = zb::voicebench::WordCounts(zb::voicebench::SayingsOf(sayings, zb::voicebench::Half::Tuning));
  for (const std::string& w : words) tuning.try_emplace(w, 0);  // the list's own words count 0
  for (const auto& [w, count] : tuning) {
    const std::string cp = zb::Utf8ToCp1252(w);
    const std::string ours = rules.TextToPhonemes(cp);
    if (ours.find("[ /_") != std::string::npos) continue;
    const auto theirs = zb::voicebench::FromEspeak(EspeakPhonemes(w));
    const auto now = zb::voicebench::FromOurPhonemeText(ours);
    const bool stressOk = now.stressedSyllable == theirs.stressedSyllable;
    if (stressOk && zb::voicebench::SamePhonemes(now, theirs, false)) continue;
    size_t position = 0;
    const std::string prepared = zb::LetterRules::PrepareText(cp);
    zb::RuleWord word;
    if (!zb::LetterRules::NextRuleWord(prepared, position, word)) continue;
    const std::string key = word.text;
    // A word with an accent mark carries its own stress: another one marked
    // in upper case would be a second.
    if (key.find_first_of("'^~`") != std::string::npos) continue;
    std::string best;
    int bestScore = stressOk ? 2 : 0;
    for (size_t i = 0; i < key.size(); ++i) {
      if (std::string_view("aeiou").find(key[i]) == std::string_view::npos) continue;
      const bool marked = i + 1 < key.size() && std::string_view("'^~`\"").find(key[i + 1]) != std::string_view::npos;
      std::vector<std::string> marks{""};
      if (!marked && (key[i] == 'e' || key[i] == 'o')) marks = {"", "'", "^"};
      for (const std::string& mark : marks) {
        std::string candidate = key;
        candidate[i] = static_cast<char>(candidate[i] - 32);
        candidate.insert(i + 1, mark);
        probe.LoadWordExceptionsFromText(key + "=" + candidate + "\n");
        const auto p = zb::voicebench::FromOurPhonemeText(probe.TextToPhonemes(cp));
        const bool stress = p.stressedSyllable == theirs.stressedSyllable;
        const int score = stress ? (zb::voicebench::SamePhonemes(p, theirs, false) ? 3 : 2) : 0;
        if (score > bestScore) { bestScore = score; best = candidate; }
      }
    }
    if (!best.empty())
      out << key << "=" << best << "\t" << count << "\t" << w << "\t" << (bestScore == 3 ? "same" : "stress")
          << (zb::voicebench::ForeignSpelling(w) ? "\tforeign" : "\tnative") << "\n";
  }
}

void MeasureSpeakingTime(const std::string& root) {
  const std::string sentence = "A terra está sendo comercializada a vinte almudes por alqueire.";
  for (int speed = 1; speed <= 5; ++speed) {
    Voice v(root, ReadSpeed(root + "ZEMBRA.INI", speed));
    if (v.voice.OpenDiphoneVoice(zb::IniFile()) != 0) continue;
    const auto start = std::chrono::steady_clock::now();
    v.voice.SynthesizeText(v.voice.letterRules().TextToPhonemes(zb::Utf8ToCp1252(sentence)));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("speed %d: %.2f s of speech for a 10-word sentence (made in %.1f ms)\n", speed,
                v.sink.samples.size() / 11025.0, ms);
  }
}

int WriteWave(const std::string& root, const std::string& path, int speed, const std::string& text) {
  Voice v(root, ReadSpeed(root + "ZEMBRA.INI", speed));
  if (int rc = v.voice.OpenDiphoneVoice(zb::IniFile()); rc != 0) { std::fprintf(stderr, "cannot open the voice: %d\n", rc); return 1; }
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
  std::string fortunes = "/usr/share/games/fortunes/brasil";
  const char* misses = nullptr;
  const char* suggest = nullptr;
  bool pronunciationOnly = false;
  int speed = 3;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data" && i + 1 < argc) root = std::string(argv[++i]) + "/";
    else if (a == "--words" && i + 1 < argc) wordList = argv[++i];
    else if (a == "--sayings" && i + 1 < argc) fortunes = argv[++i];
    else if (a == "--wav" && i + 1 < argc) wav = argv[++i];
    else if (a == "--speed" && i + 1 < argc) speed = std::atoi(argv[++i]);
    else if (a == "--misses" && i + 1 < argc) misses = argv[++i];
    else if (a == "--pronunciation") pronunciationOnly = true;
    else if (a == "--suggest-exceptions" && i + 1 < argc) suggest = argv[++i];
    else text += (text.empty() ? "" : " ") + a;
  }
  if (!wav.empty()) return WriteWave(root, wav, speed, text);
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0 || espeak_SetVoiceByName("pt-br") != EE_OK) {
    std::fprintf(stderr, "espeak-ng pt-br is not available\n");
    return 1;
  }
  const std::vector<std::string> words = ReadLines(wordList);
  const std::vector<std::string> sayings = zb::voicebench::ReadSayings(fortunes);
  if (sayings.empty()) std::printf("no sayings in %s (package fortunes-br)\n", fortunes.c_str());
  std::vector<std::string> all = words;
  for (const auto& [w, n] : zb::voicebench::WordCounts(sayings)) all.push_back(w);
  if (suggest != nullptr) {
    SuggestExceptions(root, sayings, words, suggest);
    return 0;
  }
  if (!pronunciationOnly) MeasureCoverage(root, all);
  MeasurePronunciation(root, words, sayings, misses);
  if (pronunciationOnly) return 0;
  MeasureSpeakingTime(root);
  return 0;
}
