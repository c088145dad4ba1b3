#pragma once
// The built-in voice: speaks a phoneme text by copying recorded units from a
// diphone database (an index file and a sample file, both read at open) into
// a WAV image in memory, which goes to the sound sink whenever it fills and
// at the end of the text. Missing units are built from smaller ones;
// recorded letter and word sounds are mixed in; punctuation becomes silence.
// Opening the voice also loads the letter-to-sound rules and the exceptions
// list.
//
// All sound here is unsigned 8-bit mono at 11 025 samples per second, 128 is
// silence; every length counts samples, which are also bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_cache.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "tradutor/letter_rules.h"
#include "tradutor/sound_sink.h"
#include "tradutor/unit_splitter.h"

namespace zb {

#pragma pack(push, 1)
// One index entry, 15 bytes on disk and in memory, little-endian.
struct DiphoneIndexEntry {
  uint8_t nameLength;  // 0 to 8
  char name[8];        // upper case; bytes after the name are ignored
  uint16_t sampleCount;
  uint32_t offset;     // of the unit's first sample in the sample file
};
#pragma pack(pop)
static_assert(sizeof(DiphoneIndexEntry) == 15);

// What became of one unit request (for tracing, e.g. zembra-say -u).
enum class UnitOutcome { Found, FallBack, Noise, Silent };
struct UnitLookup {
  std::string name;
  int32_t depth = 0;  // 0 for the units a group asks for, +1 per fallback level
  UnitOutcome outcome = UnitOutcome::Found;
};

class DiphoneVoice : public UnitTarget {
 public:
  static constexpr size_t kOutputImageSize = 64000;
  static constexpr size_t kWaveHeaderSize = 44;
  static constexpr size_t kMaxUnitName = 12;
  static constexpr int32_t kNoiseSamples = 300;
  static constexpr int32_t kSampleRate = 11025;

  // `random` is the process-wide generator (the noise filler draws from it).
  DiphoneVoice(SoundSink& sink, RandomGenerator& random, const Paths& paths);
  ~DiphoneVoice() override;
  DiphoneVoice(const DiphoneVoice&) = delete;
  DiphoneVoice& operator=(const DiphoneVoice&) = delete;

  // 0 on success; 1 when a folder or the database cannot be opened; 2 when
  // the rule file or the exceptions file cannot be opened. The folders are
  // the [TRADUTOR] keys of the system folder's ZEMBRA.INI, handed over
  // parsed as `systemIni` (the configuration's system file); the voice
  // reads no configuration itself.
  int32_t OpenDiphoneVoice(const IniFile& systemIni);
  // Opens the voice on a database already in memory: an index file's and a
  // sample file's bytes, checked as the files are (entries that lie are
  // dropped). No folder, rule or exceptions file is read; the letter rules
  // stay empty until loaded. Recorded sounds are looked for in
  // `lettersFolder` (with a trailing "/"; recordedSounds() may hold them).
  void OpenDiphoneVoiceFromBytes(std::string_view indexBytes, std::string_view sampleBytes,
                                 std::string lettersFolder = {});
  // Releases everything; safe when closed or when opening failed.
  void CloseDiphoneVoice();
  bool IsOpen() const { return !outputImage_.empty(); }
  void SetDiphoneParameters(int32_t cut, int32_t minimumKeptSamples, int32_t wordPauseSamples);

  // Speaks a phoneme text and returns when all of it has been played.
  // With `spellPunctuation` 0, "_," "_." "_:" "_;" become pauses.
  void SynthesizeText(std::string_view phonemeText, uint8_t spellPunctuation = 0);

  LetterRules& letterRules() { return rules_; }
  // The recorded letter and word sounds, each read once per open.
  FileCache& recordedSounds() { return recordings_; }

  // The output image and the unit operations, public for tests and tools.
  void EnsureRoom(size_t n);
  void FlushOutput();
  void AppendSilence(int32_t samples) override;
  void AppendNoise();
  bool AppendDiphone(std::string_view name, int32_t mode, double factor);
  bool AppendLetterSound(std::string_view name);
  void PlayRecordedWord(std::string_view name) override;
  void SpeakUnit(std::string_view name, int32_t mode, double factor) override;
  // Index position of a unit name (byte order of length-prefixed names), or -1.
  int64_t FindIndexEntry(std::string_view upperName) const;

  // Settings: the database read by the next OpenDiphoneVoice, and the cut
  // rules of SetDiphoneParameters.
  void SetDatabaseName(std::string name) { databaseName_ = std::move(name); }
  const std::string& databaseName() const { return databaseName_; }
  int32_t cutSamples() const { return cutSamples_; }
  int32_t minimumKept() const { return minimumKept_; }
  int32_t wordPause() const { return wordPause_; }
  // Folders found by OpenDiphoneVoice, with a trailing "/"; the recorded
  // numbers keep a reference to the letters folder.
  const std::string& voiceLettersFolder() const { return voiceLettersFolder_; }
  const std::string& diphoneFolder() const { return diphoneFolder_; }
  const std::vector<DiphoneIndexEntry>& diphoneIndex() const { return diphoneIndex_; }

  // Called for every unit lookup when set.
  void SetUnitTrace(std::function<void(const UnitLookup&)> trace) { unitTrace_ = std::move(trace); }

 private:
  void AppendBytes(const uint8_t* data, size_t n);
  void Trace(std::string_view name, UnitOutcome outcome);
  void SpeakFallbacks(std::string_view name, int32_t mode, double factor);
  void WaitWhileBusy();
  int32_t OpenDatabase(const IniFile& systemIni);
  uint64_t UseIndex(std::string_view bytes, const std::string& indexName);
  void UseSamples(std::string samples, uint64_t sampleFileSize, const std::string& indexName,
                  const std::string& sampleName);
  void StartOutput();
  static void ReportUnreadable(const std::string& path, FileProblem problem, int error,
                               size_t maxBytes);

  SoundSink& sink_;
  RandomGenerator& random_;
  const Paths& paths_;
  LetterRules rules_;
  std::string voiceLettersFolder_;
  std::string diphoneFolder_;
  std::string databaseName_ = "DIFONES2";
  int32_t cutSamples_ = 400;
  int32_t minimumKept_ = 0;
  int32_t wordPause_ = 100;
  std::vector<DiphoneIndexEntry> diphoneIndex_;
  std::vector<uint8_t> outputImage_;  // kOutputImageSize bytes while open
  size_t outputLength_ = kWaveHeaderSize;
  std::function<void(const UnitLookup&)> unitTrace_;
  std::string samples_;  // the sample file's bytes that the index refers to
  FileCache recordings_;
  int32_t traceDepth_ = 0;
};

}  // namespace zb
