#pragma once
// The Quiva engine core: text to phoneme lines (normalise, split into
// phrases, give prosody codes, transcribe, build lines) and the phoneme
// lines through the MBROLA synthesiser to the audio output or a WAV file.
// The engine owns its loaded tables; nothing is global.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quiva/letter_rules.h"
#include "quiva/mbrola_binding.h"
#include "quiva/phoneme_lines.h"
#include "quiva/prosody.h"
#include "quiva/registry.h"
#include "quiva/stage_chain.h"
#include "quiva/stress_words.h"
#include "quiva/text_normalizer.h"
#include "engines/failure_window.h"

namespace zb::quiva {

// The audio output as the engine uses it: 16-bit 16 000 Hz WAV images,
// played at their own rate and sample size.
class QuivaAudio {
 public:
  virtual ~QuivaAudio() = default;
  // Copies the image and returns (waits only while every buffer is in use).
  virtual void PlayWaveImage(const uint8_t* image, size_t size) = 0;
  virtual void StopSound() = 0;
  virtual bool SoundPlaying() = 0;
};

// How the engine loads and releases the synthesiser library.
struct MbrolaLoader {
  std::function<bool(MbrolaLibrary&, const MbrolaSearch&)> load;
  std::function<void(MbrolaLibrary&)> unload;
};

class QuivaEngine {
 public:
  static constexpr uint32_t kSampleRate = 16000;
  static constexpr size_t kHeaderSize = 44;
  static constexpr size_t kReadSamples = 16000;
  static constexpr size_t kSampleAreaSize = 32000;
  static constexpr size_t kPieceThreshold = 16000;  // bytes collected before a piece is played
  static constexpr size_t kMinimumPiece = 256;
  static constexpr size_t kErrorTextCapacity = 255;

  // `audio` may be null when the engine only writes files or lines.
  QuivaEngine(QuivaAudio* audio, MbrolaLoader loader, const RegistryStore& registry,
              MessageBoxHook showMessage);
  ~QuivaEngine();
  QuivaEngine(const QuivaEngine&) = delete;
  QuivaEngine& operator=(const QuivaEngine&) = delete;

  bool QuivaOpen(std::string database, std::string rulesFile, std::string exceptionsFile,
                 std::string abbreviationsFile, std::string prosodyFile, std::string diphonesFile);
  bool QuivaSynthesize(std::string_view text);
  void QuivaClose();
  void QuivaCancel();
  bool QuivaPlaying();
  void QuivaSetRates(double pitchRatio, double durationRatio);
  void QuivaSetOutputFile(std::string name);

  // Loads only the language files (no synthesiser): what the tools and the
  // tests need to see text become phoneme lines. False with LastErrorText
  // set, as QuivaOpen. An empty diphone list name loads no list (every
  // pair is then bridged). The stress word list is the ".ton" file beside
  // the rules file.
  bool LoadLanguageFiles(const std::string& rulesFile, const std::string& exceptionsFile,
                         const std::string& abbreviationsFile, const std::string& prosodyFile,
                         const std::string& diphonesFile);
  // Stages 1-5: the phoneme lines of a text, as they are sent to MBROLA.
  std::vector<std::string> PhonemeLines(std::string_view text);
  // The stages over the loaded language files, for the tools and tests
  // that look at one of them.
  StageChain& chain() { return chain_; }

  // The library named in [QUIVATTS] BIBLIOTECA, tried first by the next open.
  void SetConfiguredLibrary(std::string path) { configuredLibrary_ = std::move(path); }

  const std::string& LastErrorText() const { return lastErrorText_; }
  // A library run in a helper process (BIBLIOTECA) that crashed, hung or
  // never ended a text loses that text (kept for the voice that takes
  // over); after three such failures within a minute the engine has failed.
  bool Failed() const { return helperFailures_.GaveUp(); }
  std::vector<std::string> TakeLostTexts();
  bool WriteToFile() const { return writeToFile_; }
  double PitchRatio() const { return pitchRatio_; }
  double DurationRatio() const { return durationRatio_; }

  // The loaded language files, for the tools and tests that run a stage alone.
  const TextNormalizer& normalizer() const { return normalizer_; }
  const LetterRules& letterRules() const { return letterRules_; }
  const StressWords& stressWords() const { return stressWords_; }
  const Prosody& prosody() const { return prosody_; }
  const DiphoneList& diphoneList() const { return diphoneList_; }

 private:
  void SetError(std::string_view text);
  void ReportDatabaseError();
  void ReleaseSynthesizer();
  // Reads every sample the synthesiser has ready and plays or writes it.
  bool DrainSamples(size_t& collected);
  bool ReadSamples(size_t& bytes);
  void PlayCollected(size_t collected);
  // How often the library's helper process has failed so far (0 for a
  // library in this process).
  int HelperFailures() const;

  TextNormalizer normalizer_;
  LetterRules letterRules_;
  StressWords stressWords_;
  Prosody prosody_;
  DiphoneList diphoneList_;
  std::string configuredLibrary_;

  QuivaAudio* audio_;
  MbrolaLoader loader_;
  const RegistryStore& registry_;
  MessageBoxHook showMessage_;
  MbrolaLibrary library_;
  bool initialised_ = false;
  StageChain chain_{{normalizer_, letterRules_, stressWords_, prosody_, diphoneList_}};

  std::string outputFileName_;
  bool writeToFile_ = false;
  std::FILE* outputFile_ = nullptr;
  double pitchRatio_ = 1.0;
  double durationRatio_ = 1.0;
  std::string lastErrorText_;
  std::array<int16_t, kReadSamples> readBuffer_{};
  std::array<uint8_t, kHeaderSize + kSampleAreaSize> waveImage_{};
  std::string lineBuffer_;
  FailureWindow helperFailures_;
  std::vector<std::string> lostTexts_;
};

// The 44-byte header of a 16-bit mono 16 000 Hz WAV with `dataBytes` bytes.
void WriteQuivaWaveHeader(uint8_t* header, uint32_t dataBytes);

}  // namespace zb::quiva
