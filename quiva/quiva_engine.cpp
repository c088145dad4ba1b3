/*
 * Turns text into phoneme lines, feeds them one at a time to the MBROLA library and passes the
 * samples on, either to the audio output in pieces or to a WAV file. QuivaOpen prepares this in
 * order: library, database, language files, output file; QuivaSynthesize refuses non-blank text
 * until the library is initialised. Samples for playing gather in waveImage_ behind room for a
 * header, so a piece is played from that one buffer. QuivaClose completes the WAV header and
 * releases the library, after which a new QuivaOpen is needed.
 */
#include "quiva/quiva_engine.h"

#include <cstring>

#include "audio/riff.h"
#include "platform/cp1252_literal.h"
#include "platform/error_lines.h"
#include "quiva/quiva_chars.h"

namespace zb::quiva {
namespace {

constexpr std::string_view kDatabasesKey = "SOFTWARE\\TCTS\\Mbrola\\databases\\";

std::string OrDefault(std::string value, std::string_view fallback) {
  return value.empty() ? std::string(fallback) : value;
}

}  // namespace

void WriteQuivaWaveHeader(uint8_t* header, uint32_t dataBytes) {
  MakeWaveHeader(header, dataBytes, QuivaEngine::kSampleRate, 16, 1);
}

// The audio output and the registry are not owned and must outlive the engine. Nothing is loaded
// until QuivaOpen or LoadLanguageFiles.
QuivaEngine::QuivaEngine(QuivaAudio* audio, MbrolaLoader loader, const RegistryStore& registry,
                         MessageBoxHook showMessage)
    : audio_(audio),
      loader_(std::move(loader)),
      registry_(registry),
      showMessage_(std::move(showMessage)) {}

// Closes the file without touching its header; the data size is filled in only by QuivaClose, so
// call that first.
QuivaEngine::~QuivaEngine() {
  if (outputFile_) std::fclose(outputFile_);
  ReleaseSynthesizer();
}

void QuivaEngine::SetError(std::string_view text) {
  lastErrorText_ = text.substr(0, kErrorTextCapacity);
}

// close_MBR is called only after a successful init_MBR, and before the unload, since the pointer
// leads into the library.
void QuivaEngine::ReleaseSynthesizer() {
  if (initialised_ && library_.close_MBR) library_.close_MBR();
  initialised_ = false;
  if (library_.Loaded() && loader_.unload) loader_.unload(library_);
}

bool QuivaEngine::LoadLanguageFiles(const std::string& rulesFile,
                                    const std::string& exceptionsFile,
                                    const std::string& abbreviationsFile,
                                    const std::string& prosodyFile,
                                    const std::string& diphonesFile) {
  letterRules_.FreeRules();
  diphoneList_.FreeDiphoneList();
  if (!letterRules_.LoadRulesAndExceptions(rulesFile, exceptionsFile)) {
    SetError("Erro na base de dados de português"_cp);
    return false;
  }
  if (!normalizer_.LoadAbbreviations(abbreviationsFile)) {
    SetError("Erro no arquivo de abreviaturas");
    return false;
  }
  if (!prosody_.LoadProsody(prosodyFile, showMessage_) ||
      (!diphonesFile.empty() && !diphoneList_.LoadDiphoneList(diphonesFile))) {
    SetError("Erro no arquivo de prosódia"_cp);
    return false;
  }
  // Last, so that a prosody file's own message is shown before this one.
  if (!stressWords_.LoadStressWords(StressWordsFileFor(rulesFile))) {
    SetError("Erro na base de dados de português"_cp);
    return false;
  }
  return true;
}

// Why the synthesiser refused its database (missing, not a regular file,
// too large, damaged), said once on standard error.
void QuivaEngine::ReportDatabaseError() {
  char text[kErrorTextCapacity + 1] = {};
  if (library_.lastErrorStr_MBR == nullptr ||
      library_.lastErrorStr_MBR(text, static_cast<int>(sizeof text)) <= 0)
    return;
  WriteErrorLineOnce(std::string("Quiva: ") + text);
}

// The database name is looked up before the library is loaded (the lookup
// has no effects), so that the loader knows which database it will serve.
bool QuivaEngine::QuivaOpen(std::string database, std::string rulesFile,
                            std::string exceptionsFile, std::string abbreviationsFile,
                            std::string prosodyFile, std::string diphonesFile) {
  database = OrDefault(std::move(database), "br4");
  // For "br4" the key ends in databases\br4\. When there is no such entry the name goes on
  // unchanged, so a path can be given as well.
  if (auto path = registry_.ReadRegistryString(RegistryRoot::LocalMachine,
                                               std::string(kDatabasesKey) + database + "\\")) {
    // An empty registry text stands for the default voice, which our
    // synthesiser finds by its bare name.
    database = path->empty() ? "br4" : *path;
  }
  ReleaseSynthesizer();
  // Failed() starts afresh with each open, and lost texts not yet taken are dropped.
  helperFailures_.Clear();
  lostTexts_.clear();
  MbrolaSearch search;
  search.configuredLibrary = configuredLibrary_;
  search.databasePath = database;
  if (!loader_.load || !loader_.load(library_, search)) return false;
  // initialised_ is still false here, so a refused library is unloaded without close_MBR. The
  // report comes first because it calls into the library.
  if (library_.init_MBR(database.data()) < 0) {
    ReportDatabaseError();
    loader_.unload(library_);
    return false;
  }
  initialised_ = true;
  library_.setNoError_MBR(1);

  if (!LoadLanguageFiles(OrDefault(std::move(rulesFile), "portug.nrl"),
                         OrDefault(std::move(exceptionsFile), "portug.exc"),
                         OrDefault(std::move(abbreviationsFile), "portug.abr"),
                         OrDefault(std::move(prosodyFile), "portug.pro"),
                         OrDefault(std::move(diphonesFile), "portug.dfn")))
    return false;

  if (outputFile_) {
    std::fclose(outputFile_);
    outputFile_ = nullptr;
  }
  // Stays false until the header is written, so no failure below leaves the engine writing to a
  // closed file.
  writeToFile_ = false;
  if (outputFileName_.empty()) return true;
  outputFile_ = std::fopen(outputFileName_.c_str(), "wb");
  if (!outputFile_) return false;
  uint8_t header[kHeaderSize];
  // A placeholder with size 0 that takes up the first 44 bytes; QuivaClose overwrites it once the
  // size is known.
  WriteQuivaWaveHeader(header, 0);
  if (std::fwrite(header, 1, kHeaderSize, outputFile_) != kHeaderSize) {
    SetError("Arquivo de saída não pode ser criado"_cp);
    std::fclose(outputFile_);
    outputFile_ = nullptr;
    return false;
  }
  writeToFile_ = true;
  return true;
}

std::vector<std::string> QuivaEngine::PhonemeLines(std::string_view text) {
  return chain_.PhonemeLines(text, pitchRatio_, durationRatio_);
}

// A read that fails (a negative count) ends the reading of this line; when
// the synthesiser reports an error it is reset and the text counts as failed.
bool QuivaEngine::ReadSamples(size_t& bytes) {
  const int count = library_.read_MBR(readBuffer_.data(), static_cast<int>(kReadSamples));
  if (count >= 0) {
    // Samples are 16 bits, so 16000 of them make 32000 bytes. The cap keeps the byte count within
    // readBuffer_ whatever count comes back.
    bytes = 2 * static_cast<size_t>(std::min<int>(count, kReadSamples));
    return true;
  }
  bytes = 0;
  if (library_.lastError_MBR() != 0) {
    library_.reset_MBR();
    if (library_.resetError_MBR) library_.resetError_MBR();
    return false;
  }
  return true;
}

void QuivaEngine::PlayCollected(size_t collected) {
  WriteQuivaWaveHeader(waveImage_.data(), static_cast<uint32_t>(collected));
  if (audio_) audio_->PlayWaveImage(waveImage_.data(), kHeaderSize + collected);
}

// `collected` carries over from line to line, so short lines join into one piece and the caller
// plays the remainder.
bool QuivaEngine::DrainSamples(size_t& collected) {
  bool ok = true;
  size_t bytes = 0;
  ok = ReadSamples(bytes) && ok;
  while (bytes > 0) {
    const auto* samples = reinterpret_cast<const uint8_t*>(readBuffer_.data());
    if (writeToFile_) {
      if (std::fwrite(samples, 1, bytes, outputFile_) != bytes) ok = false;
    } else {
      // An empty piece is never handed over: it would only add a gap.
      if (collected + bytes >= kPieceThreshold && collected > 0) {
        // With 12000 bytes collected and 6000 new ones, 18000 passes the threshold: the 12000 are
        // played and the 6000 start the next piece.
        PlayCollected(collected);
        collected = 0;
      }
      // This fits: either collected is 0 and a read brings at most 32000 bytes, the whole sample
      // area, or the sum is below 16000.
      std::memcpy(waveImage_.data() + kHeaderSize + collected, samples, bytes);
      collected += bytes;
    }
    ok = ReadSamples(bytes) && ok;
  }
  return ok;
}

int QuivaEngine::HelperFailures() const {
  return library_.zembra_failures_MBR != nullptr ? library_.zembra_failures_MBR() : 0;
}

std::vector<std::string> QuivaEngine::TakeLostTexts() {
  std::vector<std::string> lost;
  lost.swap(lostTexts_);
  return lost;
}

// A helper failure ends the text at once: what it had collected is not
// played, and the whole text is kept as lost.
bool QuivaEngine::QuivaSynthesize(std::string_view text) {
  bool result = true;
  // Blank text counts as spoken, even when the engine is not open.
  if (TrimBlanksAndControls(text).empty()) return true;
  std::vector<std::string> lines = PhonemeLines(text);
  if (!library_.Loaded() || !initialised_) return false;

  const int failuresBefore = HelperFailures();
  library_.reset_MBR();
  size_t collected = 0;
  for (size_t i = 0; i < lines.size() && HelperFailures() == failuresBefore; ++i) {
    const bool last = i + 1 == lines.size();
    // An empty line is skipped unless it is the last, which must go through to reach the flush.
    if (lines[i].empty() && !last) continue;
    lineBuffer_ = lines[i] + "\r\n";
    library_.write_MBR(lineBuffer_.data());
    // An error does not end the text: after the reset the remaining lines are still sent, but the
    // result is false.
    if (library_.lastError_MBR() != 0) {
      library_.reset_MBR();
      if (library_.resetError_MBR) library_.resetError_MBR();
      result = false;
    }
    if (last) library_.flush_MBR();
    if (!DrainSamples(collected)) result = false;
  }
  if (HelperFailures() != failuresBefore) {
    helperFailures_.Note();
    lostTexts_.emplace_back(text);
    return false;
  }
  if (!writeToFile_ && collected > 0) {
    // A short remainder is filled up with silence: 100 bytes get 156 zeros.
    if (collected < kMinimumPiece) {
      std::memset(waveImage_.data() + kHeaderSize + collected, 0, kMinimumPiece - collected);
      collected = kMinimumPiece;
    }
    PlayCollected(collected);
  }
  return result;
}

void QuivaEngine::QuivaClose() {
  if (writeToFile_ && outputFile_) {
    std::fflush(outputFile_);
    std::fseek(outputFile_, 0, SEEK_END);
    const long size = std::ftell(outputFile_);
    // A file of 32044 bytes gets a data size of 32000, one second of sound. The test also catches
    // the -1 of a failed ftell.
    if (size >= static_cast<long>(kHeaderSize)) {
      uint8_t header[kHeaderSize];
      WriteQuivaWaveHeader(header, static_cast<uint32_t>(size - kHeaderSize));
      std::fseek(outputFile_, 0, SEEK_SET);
      std::fwrite(header, 1, kHeaderSize, outputFile_);
    }
    std::fclose(outputFile_);
    outputFile_ = nullptr;
  }
  letterRules_.FreeRules();
  diphoneList_.FreeDiphoneList();
  ReleaseSynthesizer();
}

void QuivaEngine::QuivaCancel() {
  if (!writeToFile_ && audio_) audio_->StopSound();
}

bool QuivaEngine::QuivaPlaying() {
  // Writing to a file never counts as playing, so a caller waiting for the end of speech goes on
  // at once.
  if (writeToFile_ || !audio_) return false;
  return audio_->SoundPlaying();
}

void QuivaEngine::QuivaSetRates(double pitchRatio, double durationRatio) {
  pitchRatio_ = pitchRatio;
  durationRatio_ = durationRatio;
}

// Takes effect at the next QuivaOpen; a file already open stays in use until then.
void QuivaEngine::QuivaSetOutputFile(std::string name) { outputFileName_ = std::move(name); }

}  // namespace zb::quiva
