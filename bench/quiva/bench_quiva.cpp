// Text to phoneme lines: the Quiva engine's words per second against
// espeak-ng pt-br's text-to-phoneme path (espeak_TextToPhonemes), on the
// same text in the same run; and how far the pitch of the shipped prosody
// falls in statements and rises in questions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pitch_track.h"
#include "platform/file_contents.h"
#include "platform/text_encoding.h"
#include "quiva/quiva_engine.h"
#include "tradutor/text_file.h"

#ifdef ZB_HAVE_ESPEAK_NG
#include <espeak-ng/speak_lib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The game's texts, then words of the word list, to about `wordCount` words,
// as sentences of twelve words.
std::vector<std::string> BenchTexts(size_t wordCount, size_t& words) {
  std::vector<std::string> texts;
  words = 0;
  const auto game = zb::ReadWholeFile(std::string(ZB_SOURCE_DIR) + "/data/tradutor/game_texts.txt", zb::kMaxTextDataBytes);
  zb::ForEachLine(game.value_or(""), [&](std::string_view line) {
    texts.emplace_back(line);
    std::istringstream count{std::string(line)};
    for (std::string w; count >> w;) ++words;
  });
  const auto list = zb::ReadWholeFile("/usr/share/dict/brazilian", zb::kMaxTextDataBytes);
  std::string sentence;
  size_t inSentence = 0, index = 0;
  zb::ForEachLine(list.value_or(""), [&](std::string_view word) {
    if (words >= wordCount || index++ % 37 != 0) return;
    sentence += std::string(word) + (++inSentence == 12 ? "." : " ");
    ++words;
    if (inSentence == 12) {
      texts.push_back(sentence);
      sentence.clear();
      inSentence = 0;
    }
  });
  if (!sentence.empty()) texts.push_back(sentence);
  return texts;
}

double BestOf(int rounds, const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    run();
    best = std::min(best, Seconds(start));
  }
  return best;
}

#ifdef ZB_HAVE_ESPEAK_NG
bool EspeakSeconds(const std::vector<std::string>& utf8Texts, double& seconds) {
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) <= 0) return false;
  if (espeak_SetVoiceByName("pt-br") != EE_OK) return false;
  seconds = BestOf(5, [&] {
    for (const std::string& text : utf8Texts) {
      const void* position = text.c_str();
      while (position) espeak_TextToPhonemes(&position, espeakCHARS_UTF8, espeakPHONEMES_SHOW);
    }
  });
  espeak_Terminate();
  return true;
}
#endif

// Sentences beside the game's texts whose last word is the hard case for the
// final tone: a function word that takes the stress, an enclitic pronoun, a
// word stressed on its last vowel, a one-word sentence.
constexpr const char* kToneTexts[] = {
    "Você fala com que?", "Com quem?",        "Vai ou não?",       "Você quer café?",
    "Diga-me?",           "É?",               "Quem?",             "Por que?",
    "Tudo bem?",          "Não sei por que.", "Ele tomou café.",   "Não.",
    "Eu vi você.",        "Ela disse que não.",
};

}  // namespace

int main() {
  using namespace zb::quiva;
  const RegistryStore registry("");
  QuivaEngine engine(nullptr, {}, registry, {});
  const std::string folder = std::string(ZB_SOURCE_DIR) + "/data/quiva/";
  if (!engine.LoadLanguageFiles(folder + "portug.nrl", folder + "portug.exc",
                                folder + "portug.abr", folder + "portug.pro", "")) {
    std::fprintf(stderr, "bench_quiva: language files missing in %s\n", folder.c_str());
    return 1;
  }
  engine.QuivaSetRates(1.0, 0.8);

  size_t words = 0;
  const std::vector<std::string> utf8Texts = BenchTexts(20000, words);
  std::vector<std::string> texts;
  for (const auto& text : utf8Texts) texts.push_back(zb::Utf8ToCp1252(text));
  size_t lines = 0;
  const double ours = BestOf(5, [&] {
    lines = 0;
    for (const std::string& text : texts) lines += engine.PhonemeLines(text).size();
  });
  std::printf("Quiva text to phoneme lines: %zu words, %zu lines, %.4f s, %.0f words/s\n", words,
              lines, ours, words / ours);
#ifdef ZB_HAVE_ESPEAK_NG
  double theirs = 0;
  if (EspeakSeconds(utf8Texts, theirs)) {
    std::printf("espeak-ng pt-br text to phonemes: %.4f s, %.0f words/s\n", theirs,
                words / theirs);
    std::printf("Quiva / espeak-ng: %.2f times the rate (goal: at least 1.5)\n", theirs / ours);
  } else {
    std::printf("espeak-ng: not available\n");
  }
#endif

  // Statements: from the first stressed target to the last target; questions:
  // from the last stressed target to the last target; in percent of the base.
  const double base = engine.prosody().basePitch();
  double worstFall = 1e9, worstRise = 1e9;
  std::string worstFallText, worstRiseText;
  std::vector<std::string> toneTexts = utf8Texts;
  toneTexts.insert(toneTexts.end(), std::begin(kToneTexts), std::end(kToneTexts));
  for (const std::string& utf8 : toneTexts) {
    const std::string text = zb::Utf8ToCp1252(utf8);
    const bool question = text.find('?') != std::string::npos;
    const bool statement = !question && text.find('.') != std::string::npos &&
                           text.find('!') == std::string::npos;
    if (!question && !statement) continue;
    const PitchTrack track = TrackPitch(engine, text);
    if (track.hertz.empty()) continue;
    if (statement) {
      const auto fall = StatementFall(track, base);
      if (fall && *fall < worstFall) worstFall = *fall, worstFallText = utf8;
    } else {
      const auto rise = QuestionRise(track);
      if (rise && *rise < worstRise) worstRise = *rise, worstRiseText = utf8;
    }
  }
  std::printf("Pitch: smallest statement fall %.1f%% of the base (goal 20), smallest question "
              "rise %.1f%% above the last stress (goal 20)\n",
              worstFall, worstRise);
  std::printf("  smallest fall in: %s\n  smallest rise in: %s\n", worstFallText.c_str(),
              worstRiseText.c_str());
  return 0;
}
