// The built-in voice against the espeak-ng library on the same 2 000-word
// Portuguese text: letter rules + diphone synthesis into memory, compute per
// word of each at the same speaking rate (espeak-ng is set to the words per
// minute the built-in voice speaks), best of 5 on both sides, and the latency
// from a report line to its first piece of samples. Uses the generated voice data when the build has it, else a
// stand-in database with one 1 000-sample unit per unit name the text needs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "platform/configuration.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text_encoding.h"
#include "tradutor/diphone_voice.h"

#ifdef ZB_HAVE_ESPEAK_NG
#include <espeak-ng/speak_lib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class CountingSink : public zb::SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t*, size_t size) override {
    if (pieces++ == 0) firstPiece = Clock::now();
    samples += size - 44;
  }
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
  size_t samples = 0;
  size_t pieces = 0;
  Clock::time_point firstPiece;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// The game's texts repeated until the text holds 2 000 words (UTF-8).
std::string MakeText(size_t words) {
  std::string source = ReadFile(fs::path(ZB_SOURCE_DATA) / "game_texts.txt");
  std::istringstream stream(source);
  std::vector<std::string> all;
  for (std::string word; stream >> word;) all.push_back(word);
  if (all.empty()) all = {"A", "colheita", "foi", "boa."};
  std::string text;
  for (size_t i = 0; i < words; ++i) text += all[i % all.size()] + " ";
  return text;
}

void WriteStandInDatabase(const fs::path& folder, const std::string& phonemes) {
  std::set<std::string> names;
  for (const auto& request : zb::ListPhonemeUnits(phonemes)) {
    if (request.kind != zb::UnitRequest::Kind::Unit || request.name[0] != '$') continue;
    std::string name = request.name.substr(0, 8);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    names.insert(name);
  }
  std::ofstream index(folder / "DIFONES2.IND", std::ios::binary);
  std::ofstream samples(folder / "DIFONES2.DIF", std::ios::binary);
  uint32_t offset = 0;
  std::vector<char> unit(1000, 100);
  for (const auto& name : names) {
    zb::DiphoneIndexEntry entry{};
    entry.nameLength = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), entry.name);
    entry.sampleCount = 1000;
    entry.offset = offset;
    index.write(reinterpret_cast<const char*>(&entry), sizeof entry);
    samples.write(unit.data(), unit.size());
    offset += 1000;
  }
}

// Points a voice at the generated data, or at a stand-in made for `text`.
zb::Paths PrepareVoiceData(const fs::path& work, const std::string& cp1252Text, bool& real) {
  fs::path built = fs::path(ZB_BUILD_DATA_ROOT) / "som";
  real = fs::exists(built / "difones" / "DIFONES2.IND");
  fs::path letters = real ? built / "letras" : work / "letras";
  fs::path diphones = real ? built / "difones" : work / "difones";
  if (!real) {
    fs::create_directories(letters);
    fs::create_directories(diphones);
    fs::copy_file(fs::path(ZB_SOURCE_DATA) / "regras.rgr", diphones / "regras.rgr");
    fs::copy_file(fs::path(ZB_SOURCE_DATA) / "portug.exc", diphones / "portug.exc");
    zb::LetterRules rules;
    rules.LoadLetterRules((diphones / "regras.rgr").string());
    rules.LoadWordExceptions((diphones / "portug.exc").string());
    WriteStandInDatabase(diphones, rules.TextToPhonemes(cp1252Text));
  }
  std::ofstream(work / "ZEMBRA.INI") << "[TRADUTOR]\ndirLetras=" << letters.string()
                                     << "\nDIRDIFONES=" << diphones.string() << "\n";
  zb::Paths paths;
  paths.systemDir = work.string() + "/";
  paths.dataRoot = work.string() + "/";
  return paths;
}

#ifdef ZB_HAVE_ESPEAK_NG
size_t espeakSamples = 0;
int CountEspeakSamples(short*, int count, espeak_EVENT*) {
  espeakSamples += static_cast<size_t>(std::max(count, 0));
  return 0;
}

// Seconds of compute (best of `runs`) and of audio for the text through
// espeak-ng (pt-br) at `wordsPerMinute`.
bool RunEspeak(const std::string& utf8, int wordsPerMinute, int runs, double& compute,
               double& audio) {
  int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  if (rate <= 0) return false;
  espeak_SetSynthCallback(CountEspeakSamples);
  if (espeak_SetVoiceByName("pt-br") != EE_OK) {
    espeak_VOICE voice{};
    voice.languages = "pt-br";
    if (espeak_SetVoiceByProperties(&voice) != EE_OK) return false;
  }
  espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
  compute = 1e9;
  for (int run = 0; run < runs; ++run) {
    espeakSamples = 0;
    auto start = Clock::now();
    espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    espeak_Synchronize();
    compute = std::min(compute, Seconds(Clock::now() - start));
  }
  audio = static_cast<double>(espeakSamples) / rate;
  espeak_Terminate();
  return true;
}
#endif

}  // namespace

int main() {
  std::string utf8 = MakeText(2000);
  std::string text = zb::Utf8ToCp1252(utf8);
  fs::path work = fs::temp_directory_path() / ("zb-bench-voice-" + std::to_string(getpid()));
  fs::create_directories(work);
  bool realData = false;
  zb::Paths paths = PrepareVoiceData(work, text, realData);

  CountingSink sink;
  zb::RandomGenerator random;
  zb::DiphoneVoice voice(sink, random, paths);
  if (int code = voice.OpenDiphoneVoice(zb::Configuration(paths).SystemFile()); code != 0) {
    std::printf("voice did not open (code %d)\n", code);
    return 1;
  }
  std::printf("data: %s\n", realData ? "generated voice data" : "stand-in database");

  // Whole text, best of 5.
  constexpr int kRuns = 5;
  constexpr double kWords = 2000;
  double best = 1e9;
  size_t samples = 0;
  for (int run = 0; run < kRuns; ++run) {
    sink.samples = 0;
    auto start = Clock::now();
    voice.SynthesizeText(voice.letterRules().TextToPhonemes(text));
    best = std::min(best, Seconds(Clock::now() - start));
    samples = sink.samples;
  }
  double audio = static_cast<double>(samples) / 11025.0;
  const int wordsPerMinute = static_cast<int>(kWords / audio * 60.0 + 0.5);
  std::printf("built-in voice: 2000 words in %.1f s of audio (%d words/min), %.3f s compute "
              "(best of %d), %.2f us per word\n",
              audio, wordsPerMinute, best, kRuns, best / kWords * 1e6);

  // Latency: one report line to its first piece of samples, median of 1000.
  std::string line = zb::Utf8ToCp1252("A população é de 100 pessoas e a colheita foi boa.");
  std::vector<double> latencies;
  for (int i = 0; i < 1000; ++i) {
    sink.pieces = 0;
    auto start = Clock::now();
    voice.SynthesizeText(voice.letterRules().TextToPhonemes(line));
    latencies.push_back(Seconds(sink.firstPiece - start) * 1000.0);
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("latency to first piece: median %.4f ms, p99 %.4f ms\n", latencies[500],
              latencies[990]);

  // A speed change reopens the voice: its index and samples are read and
  // its rule and exception files parsed again.
  std::vector<double> reopenings;
  for (int i = 0; i < 51; ++i) {
    auto start = Clock::now();
    if (voice.OpenDiphoneVoice(zb::Configuration(paths).SystemFile()) != 0) break;
    reopenings.push_back(Seconds(Clock::now() - start) * 1000.0);
  }
  std::sort(reopenings.begin(), reopenings.end());
  if (!reopenings.empty())
    std::printf("reopening the voice (a speed change): median %.2f ms, slowest %.2f ms\n",
                reopenings[reopenings.size() / 2], reopenings.back());

#ifdef ZB_HAVE_ESPEAK_NG
  double espeakCompute = 0, espeakAudio = 0;
  if (RunEspeak(utf8, wordsPerMinute, kRuns, espeakCompute, espeakAudio) && espeakAudio > 0) {
    std::printf("espeak-ng pt-br at %d words/min: 2000 words in %.1f s of audio, %.3f s compute "
                "(best of %d), %.2f us per word\n",
                wordsPerMinute, espeakAudio, espeakCompute, kRuns, espeakCompute / kWords * 1e6);
    std::printf("speed-up per word (goal at least 100x): %.1fx\n", espeakCompute / best);
  } else {
    std::printf("espeak-ng: not available\n");
  }
#endif
  std::error_code error;
  fs::remove_all(work, error);
  return 0;
}
