#include "tradutor/diphone_voice.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/char_classes.h"
#include "platform/error_lines.h"
#include "platform/file_contents.h"
#include "platform/ini_file.h"
#include "tradutor/join.h"
#include "tradutor/text_file.h"
#include "tradutor/wave_image.h"

namespace zb {
namespace {

// Folder values are cut to this many bytes. Windows kept 79; Linux paths
// (an install prefix, a home folder) are longer, so we keep a path's worth.
constexpr size_t kFolderCapacity = 1024;
constexpr uint8_t kSilence = 128;
constexpr size_t kSilenceBlock = 100;  // samples
constexpr int32_t kNoiseBase = 88;     // noise samples are 88 .. 167
constexpr uint32_t kNoiseSpread = 80;

std::string_view EntryName(const DiphoneIndexEntry& entry) {
  return {entry.name, std::min<size_t>(entry.nameLength, sizeof entry.name)};
}

// The first `wanted` bytes of an open file (all of it when shorter), and
// the file's size.
std::string ReadFileStart(std::FILE* file, uint64_t wanted, uint64_t& fileSize) {
  struct stat info {};
  fileSize = fstat(fileno(file), &info) == 0 && info.st_size > 0
                 ? static_cast<uint64_t>(info.st_size)
                 : 0;
  std::string bytes(static_cast<size_t>(std::min(wanted, fileSize)), '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  return bytes;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsFallbackVowel(char c) { return c != '\0' && std::strchr("AEIOUaeiouwy", c); }

// Phone letters are lower case in unit names; the upper-case CIRC and TIL
// marks are not phones.
bool IsPhoneConsonant(char c) { return c != '\0' && std::strchr("bcdfghjklmnpqrstvxz", c); }

// How many letters the last phone of a consonant-final name takes: the
// digraphs of the phoneme alphabet stay whole.
size_t LastPhoneLength(std::string_view name) {
  for (std::string_view phone : {"tch", "lh", "nh", "rr", "dj", "ks"})
    if (name.size() > phone.size() + 1 && name.ends_with(phone)) return phone.size();
  return 1;
}

// The names SpeakFallbacks can break down (a vowel, w or y at the end; a
// closed vowel after at least one phone; a nasal vowel; a consonant). "CIRC" and "TIL" are
// the upper-case marks a group appends for "^" and "~": phone letters that
// happen to spell "circ" or "til" in lower case are not such marks.
bool HasFallback(std::string_view name) {
  return IsFallbackVowel(name.back()) || (EndsWith(name, "CIRC") && name.size() >= 7) ||
         EndsWith(name, "TIL") || IsPhoneConsonant(name.back());
}

// Reads a folder setting, turns it into a path ending in "/", and checks that
// it is a folder.
bool ReadFolderSetting(const IniFile& ini, std::string_view key, const std::string& fallback,
                       std::string& folder) {
  folder = NormalizeSeparators(
      CutToCapacity(ini.Find("TRADUTOR", key).value_or(fallback), kFolderCapacity));
  std::error_code error;
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) return false;
  if (folder.back() != '/') folder += '/';
  return true;
}

// A name a recorded sound may have: no folder parts.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
         name != "." && name != "..";
}

}  // namespace

DiphoneVoice::DiphoneVoice(SoundSink& sink, RandomGenerator& random, const Paths& paths)
    : sink_(sink), random_(random), paths_(paths) {}

DiphoneVoice::~DiphoneVoice() { CloseDiphoneVoice(); }

int32_t DiphoneVoice::OpenDiphoneVoice(const IniFile& systemIni) {
  CloseDiphoneVoice();
  int32_t code = OpenDatabase(systemIni);
  if (code == 0) {
    if (!rules_.LoadLetterRules(diphoneFolder_ + "regras.rgr") ||
        !rules_.LoadWordExceptions(diphoneFolder_ + "portug.exc"))
      code = 2;
  }
  if (code != 0) {
    CloseDiphoneVoice();
    return code;
  }
  StartOutput();
  return 0;
}

void DiphoneVoice::OpenDiphoneVoiceFromBytes(std::string_view indexBytes,
                                             std::string_view sampleBytes,
                                             std::string lettersFolder) {
  CloseDiphoneVoice();
  voiceLettersFolder_ = std::move(lettersFolder);
  const std::string indexName = databaseName_ + ".IND";
  const uint64_t referencedEnd = UseIndex(indexBytes, indexName);
  UseSamples(std::string(sampleBytes.substr(0, std::min<uint64_t>(referencedEnd, sampleBytes.size()))),
             sampleBytes.size(), indexName, databaseName_ + ".DIF");
  StartOutput();
}

void DiphoneVoice::StartOutput() {
  outputImage_.assign(kOutputImageSize, kSilence);
  outputLength_ = kWaveHeaderSize;
}

// Folders, index and sample file, each read once.
int32_t DiphoneVoice::OpenDatabase(const IniFile& systemIni) {
  if (!ReadFolderSetting(systemIni, "dirLetras", paths_.dataRoot + "som/letras",
                         voiceLettersFolder_) ||
      !ReadFolderSetting(systemIni, "DIRDIFONES", paths_.dataRoot + "som/difones",
                         diphoneFolder_))
    return 1;
  const std::string indexPath = diphoneFolder_ + databaseName_ + ".IND";
  const std::string samplePath = diphoneFolder_ + databaseName_ + ".DIF";
  FileRead index = ReadRegularFile(indexPath, kMaxIndexFileBytes);
  if (!index.contents) {
    ReportUnreadable(indexPath, index.problem, index.error, kMaxIndexFileBytes);
    return 1;
  }
  const uint64_t referencedEnd = UseIndex(*index.contents, indexPath);

  // The samples are read once, up to the end of the last unit the index
  // names: every unit is then a copy from memory, and a sample file changed
  // or cut short while the voice is open cannot affect it.
  FileProblem sampleProblem = FileProblem::None;
  int sampleError = 0;
  std::FILE* sampleFile = OpenRegularFile(samplePath, &sampleProblem, &sampleError);
  if (!sampleFile) {
    ReportUnreadable(samplePath, sampleProblem, sampleError, 0);
    return 1;
  }
  uint64_t sampleFileSize = 0;
  std::string samples = ReadFileStart(sampleFile, referencedEnd, sampleFileSize);
  std::fclose(sampleFile);
  UseSamples(std::move(samples), sampleFileSize, indexPath, samplePath);
  return 0;
}

// Takes the whole entries of an index file's bytes; returns the end of the
// last unit they name in the sample file.
uint64_t DiphoneVoice::UseIndex(std::string_view bytes, const std::string& indexName) {
  const size_t count = bytes.size() / sizeof(DiphoneIndexEntry);
  if (bytes.size() % sizeof(DiphoneIndexEntry) != 0) {
    WriteErrorLineOnce(indexName + ": damaged unit index: " + std::to_string(bytes.size()) +
                       " bytes are not a whole number of " +
                       std::to_string(sizeof(DiphoneIndexEntry)) + "-byte entries");
  }
  diphoneIndex_.resize(count);
  if (count > 0) std::memcpy(diphoneIndex_.data(), bytes.data(), count * sizeof(DiphoneIndexEntry));
  uint64_t referencedEnd = 0;
  for (const DiphoneIndexEntry& e : diphoneIndex_)
    referencedEnd = std::max(referencedEnd, uint64_t{e.offset} + e.sampleCount);
  return referencedEnd;
}

// Keeps the samples the index refers to (`samples` holds the start of a
// sample file of `sampleFileSize` bytes). Entries whose samples lie outside
// them are dropped: their units then count as missing and take their
// fallbacks.
void DiphoneVoice::UseSamples(std::string samples, uint64_t sampleFileSize,
                              const std::string& indexName, const std::string& sampleName) {
  samples_ = std::move(samples);
  const size_t count = diphoneIndex_.size();
  size_t dropped = std::erase_if(diphoneIndex_, [this](const DiphoneIndexEntry& e) {
    return uint64_t{e.offset} + e.sampleCount > samples_.size();
  });
  if (dropped > 0) {
    WriteErrorLineOnce(indexName + ": damaged unit index or sample file: " +
                       std::to_string(dropped) + " of " + std::to_string(count) +
                       " units lie beyond the end of " + sampleName + " (" +
                       std::to_string(sampleFileSize) + " bytes)");
  }
  // The file is sorted already; sorting again keeps the search right on a
  // file that is not.
  std::stable_sort(diphoneIndex_.begin(), diphoneIndex_.end(),
                   [](const DiphoneIndexEntry& a, const DiphoneIndexEntry& b) {
                     return EntryName(a) < EntryName(b);
                   });
}

// A missing file is an ordinary outcome (the fallbacks take over); a file
// that is there but cannot be used is said once on standard error.
void DiphoneVoice::ReportUnreadable(const std::string& path, FileProblem problem, int error,
                                    size_t maxBytes) {
  if (problem == FileProblem::Missing || problem == FileProblem::None) return;
  FileRead read;
  read.problem = problem;
  read.error = error;
  WriteErrorLineOnce(path + ": skipped, " + DescribeFileProblem(read, maxBytes));
}

// The output buffer's memory (64 KB) is kept for the next open, so a voice
// opened again and again does not allocate and clear fresh pages each time.
void DiphoneVoice::CloseDiphoneVoice() {
  outputImage_.clear();
  outputLength_ = kWaveHeaderSize;
  rules_.FreeLetterRules();
  samples_.clear();
  samples_.shrink_to_fit();
  diphoneIndex_.clear();
  recordings_.Clear();
}

// Negative cuts and minimums mean nothing; they are taken as 0.
void DiphoneVoice::SetDiphoneParameters(int32_t cut, int32_t minimumKeptSamples,
                                        int32_t wordPauseSamples) {
  cutSamples_ = std::max(cut, 0);
  minimumKept_ = std::max(minimumKeptSamples, 0);
  wordPause_ = wordPauseSamples;
}

void DiphoneVoice::WaitWhileBusy() {
  while (sink_.SpeechBusy()) sink_.WaitMessage();
}

void DiphoneVoice::EnsureRoom(size_t n) {
  if (outputLength_ + n < kOutputImageSize) return;
  FlushOutput();
  WaitWhileBusy();
}

void DiphoneVoice::FlushOutput() {
  if (outputLength_ == kWaveHeaderSize || outputImage_.empty()) return;
  WriteVoiceWaveHeader(outputImage_.data(), static_cast<uint32_t>(outputLength_ - kWaveHeaderSize));
  sink_.PlayWaveAndWait(outputImage_.data(), outputLength_);
  outputLength_ = kWaveHeaderSize;
}

// A unit too long for one image (63 956 samples or more) is played in parts.
void DiphoneVoice::AppendBytes(const uint8_t* data, size_t n) {
  if (outputImage_.empty()) return;
  constexpr size_t kMaxPiece = kOutputImageSize - kWaveHeaderSize - 1;
  while (n > 0) {
    size_t piece = std::min(n, kMaxPiece);
    EnsureRoom(piece);
    std::memcpy(outputImage_.data() + outputLength_, data, piece);
    outputLength_ += piece;
    data += piece;
    n -= piece;
  }
}

// Silence is rounded down to whole blocks of 100 samples.
void DiphoneVoice::AppendSilence(int32_t samples) {
  if (outputImage_.empty()) return;
  for (int32_t block = 0; block < samples / static_cast<int32_t>(kSilenceBlock); ++block) {
    EnsureRoom(kSilenceBlock);
    std::memset(outputImage_.data() + outputLength_, kSilence, kSilenceBlock);
    outputLength_ += kSilenceBlock;
  }
}

// 300 samples of noise stand in for a missing single phone.
void DiphoneVoice::AppendNoise() {
  if (outputImage_.empty()) return;
  EnsureRoom(kNoiseSamples);
  for (int32_t i = 0; i < kNoiseSamples; ++i)
    outputImage_[outputLength_++] = static_cast<uint8_t>(kNoiseBase + random_.NextRandom(kNoiseSpread));
}

int64_t DiphoneVoice::FindIndexEntry(std::string_view upperName) const {
  size_t low = 0, high = diphoneIndex_.size();
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    std::string_view name = EntryName(diphoneIndex_[middle]);
    if (name == upperName) return static_cast<int64_t>(middle);
    if (name < upperName)
      low = middle + 1;
    else
      high = middle;
  }
  return -1;
}

// Unstressed units longer than two characters lose `cutSamples` from their
// end but keep at least `minimumKept` (never more than they have).
bool DiphoneVoice::AppendDiphone(std::string_view name, int32_t mode, double factor) {
  std::string key = chars::UpperCaseAscii(name.substr(0, kMaxUnitName));
  int64_t found = FindIndexEntry(key);
  if (found < 0) return false;
  const DiphoneIndexEntry& entry = diphoneIndex_[static_cast<size_t>(found)];
  int64_t length = entry.sampleCount;
  int64_t kept = length;
  if (mode < 2 && key.size() > 2) {
    kept = length - cutSamples_;
    if (kept < minimumKept_) kept = std::min<int64_t>(length, minimumKept_);
  }
  kept = std::clamp<int64_t>(kept, 0, length);
  auto bytes = static_cast<size_t>(static_cast<double>(kept) * std::max(factor, 0.0));
  bytes = std::min<size_t>(bytes, static_cast<size_t>(length));
  // Every entry kept at open lies inside the samples read.
  AppendBytes(reinterpret_cast<const uint8_t*>(samples_.data()) + entry.offset, bytes);
  return true;
}

// Each recorded sound is read once per open, so spelling does not open a
// file for every letter.
bool DiphoneVoice::AppendLetterSound(std::string_view name) {
  name = name.substr(0, kMaxUnitName);
  if (!IsPlainFileName(name)) return false;
  const std::string path = voiceLettersFolder_ + std::string(name) + ".wav";
  const CachedFile file = recordings_.Read(path);
  if (!file.contents) {
    ReportUnreadable(path, file.problem, file.error, kMaxRecordingBytes);
    return false;
  }
  const std::string_view samples = WaveSamples(*file.contents);
  if (samples.empty()) {
    WriteErrorLineOnce(path + ": damaged recording: no WAV sample data found");
    return false;
  }
  AppendBytes(reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
  return true;
}

void DiphoneVoice::PlayRecordedWord(std::string_view name) {
  Trace(name, AppendLetterSound(name) ? UnitOutcome::Found : UnitOutcome::Silent);
}

void DiphoneVoice::Trace(std::string_view name, UnitOutcome outcome) {
  if (unitTrace_) unitTrace_({std::string(name), traceDepth_, outcome});
}

void DiphoneVoice::SpeakUnit(std::string_view name, int32_t mode, double factor) {
  name = name.substr(0, kMaxUnitName);
  bool found = !name.empty() && name[0] == '_' ? AppendLetterSound(name)
                                                : AppendDiphone(name, mode, factor);
  if (found) return Trace(name, UnitOutcome::Found);
  if (name.size() <= 2) {
    Trace(name, UnitOutcome::Noise);
    return AppendNoise();
  }
  if (!HasFallback(name)) return Trace(name, UnitOutcome::Silent);
  Trace(name, UnitOutcome::FallBack);
  ++traceDepth_;
  SpeakFallbacks(name, mode, factor);
  --traceDepth_;
}

// A missing unit is spoken from smaller ones, each level shortening its left
// part by a further factor of 0.9.
void DiphoneVoice::SpeakFallbacks(std::string_view name, int32_t mode, double factor) {
  if (IsFallbackVowel(name.back())) {
    SpeakUnit(name.substr(0, name.size() - 1), mode, factor * 0.9);
    SpeakUnit(Join("$", name.substr(name.size() - 1)), mode, factor);
    return;
  }
  if (EndsWith(name, "CIRC") && name.size() >= 7) {
    SpeakUnit(name.substr(0, name.size() - 5), mode, factor * 0.9);
    SpeakUnit(Join("$", name.substr(name.size() - 5)), mode, factor);
    return;
  }
  if (EndsWith(name, "TIL")) {
    std::string base(name.substr(0, name.size() - 3));
    char last = base.empty() ? '\0' : chars::ToUpper(base.back());
    if (last == 'I' || last == 'U')
      SpeakUnit(base, mode, factor * 0.9);
    else
      SpeakUnit(Join(base, "CIRC"), 2, factor * 0.9);
    SpeakUnit("$nn", 1, 0.9);
    return;
  }
  // A consonant cluster no set holds (a loan word's "tr", "mp", "st" at a
  // word's end): its phones one after the other, so nothing is skipped.
  const size_t last = LastPhoneLength(name);
  SpeakUnit(name.substr(0, name.size() - last), mode, factor * 0.9);
  SpeakUnit(Join("$", name.substr(name.size() - last)), mode, factor);
}

void DiphoneVoice::SynthesizeText(std::string_view phonemeText, uint8_t spellPunctuation) {
  if (outputImage_.empty()) return;
  outputLength_ = kWaveHeaderSize;
  UnitSplitter splitter(*this);
  splitter.SplitText(phonemeText, spellPunctuation, wordPause_);
  FlushOutput();
}

}  // namespace zb
