// libzembra-mbrola: our synthesiser behind MBROLA's 23 C entry points (and
// resetError_MBR). The interface is global by nature (no handle is passed),
// so the library keeps one state object; nothing throws across it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quiva/mbrola/audio_coding.h"
#include "quiva/mbrola/synthesiser.h"
#include "quiva/mbrola/voice_locator.h"

#include "quiva/mbrola/caller_buffer.h"
#include "quiva/mbrola/exported.h"

namespace {

using zb::mbrola::CopyText;
using zb::mbrola::Synthesiser;

// Runs the synthesiser inside the calling process, behind C functions that share one LibraryState.
// init_MBR finds and loads a database and builds a Synthesiser on it; writes, flushes and reads
// then go to that object until close_MBR or another init_MBR drops it. The flag, volume and
// frequency live outside the synthesiser, so they can be set before a voice is open and outlast
// it. Errors have two homes: the state's own code, for a failed open or an exception, is reported
// ahead of the synthesiser's. Nothing locks the state, so calls must not overlap.
struct LibraryState {
  std::unique_ptr<Synthesiser> synthesiser;
  bool noError = false;
  float volume = 1;
  int frequency = 0;  // 0: the database's rate
  int error = 0;      // an error with no synthesiser (init failed)
  std::string errorText;
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
LibraryState& State() {
  static LibraryState state;
  return state;
}

void SetError(int code, std::string text) {
  LibraryState& state = State();
  state.error = code;
  state.errorText = std::move(text);
}

// Runs `body`, turning any exception into an error code and `fallback`.
template <typename Body, typename Result>
Result Guarded(Body body, Result fallback) {
  try {
    return body();
  } catch (...) {
    SetError(-1, "internal error");
    return fallback;
  }
}

int InitDatabase(const char* database) {
  LibraryState& state = State();
  // The old voice goes first, so a failed open leaves no voice at all, and reads then report
  // kErrorNoDatabase.
  state.synthesiser.reset();
  state.error = 0;
  state.errorText.clear();
  const std::string requested = database != nullptr ? database : "";
  const std::string path = zb::mbrola::ResolveDatabase(
      requested, zb::mbrola::DefaultVoiceFolders(zb::mbrola::DataRootOfThisLibrary()));
  auto db = std::make_shared<zb::mbrola::DiphoneDatabase>();
  // This text stands when no path was found; LoadFile is handed the string to say why a file it
  // tried was refused.
  std::string problem = "no such voice";
  if (path.empty() || !db->LoadFile(path, &problem)) {
    SetError(zb::mbrola::kErrorNoDatabase, "cannot read database " + requested + ": " + problem);
    return zb::mbrola::kErrorNoDatabase;
  }
  state.synthesiser = std::make_unique<Synthesiser>(std::move(db));
  // A new synthesiser starts without the caller's earlier settings, so both are handed over on
  // each open.
  state.synthesiser->SetNoError(state.noError);
  state.synthesiser->SetVolume(state.volume);
  return 0;
}

}  // namespace

ZB_EXPORT int init_MBR(char* database) {
  return Guarded([&] { return InitDatabase(database); }, -1);
}

// Renaming and cloning phones is not supported; the database opens as is.
ZB_EXPORT int init_rename_MBR(char* database, char*, char*) { return init_MBR(database); }

ZB_EXPORT int write_MBR(char* lines) {
  return Guarded(
      [&] {
        Synthesiser* s = State().synthesiser.get();
        if (s == nullptr || lines == nullptr) return 0;
        return s->Write(lines);
      },
      0);
}

// Returns 1 even when no voice is open; 0 comes back only after an exception.
ZB_EXPORT int flush_MBR() {
  return Guarded(
      [] {
        if (Synthesiser* s = State().synthesiser.get()) s->Flush();
        return 1;
      },
      0);
}

ZB_EXPORT int read_MBR(void* buffer, int count) {
  return Guarded(
      [&] {
        Synthesiser* s = State().synthesiser.get();
        // Tested before the buffer, so a read without a voice is an error even when it asks for
        // nothing.
        if (s == nullptr) return zb::mbrola::kErrorNoDatabase;
        if (buffer == nullptr || count <= 0) return 0;
        return s->Read(static_cast<int16_t*>(buffer), count);
      },
      -1);
}

ZB_EXPORT int readtype_MBR(void* buffer, int count, int type) {
  return Guarded(
      [&] {
        if (type == zb::mbrola::kLin16) return read_MBR(buffer, count);
        if (buffer == nullptr || count <= 0) return 0;
        // At most 1048576 samples (2 MiB) are taken per call, whatever count asks for; the caller
        // sees the smaller number in the result and can read on.
        std::vector<int16_t> samples(size_t(std::min(count, 1 << 20)));
        const int n = read_MBR(samples.data(), int(samples.size()));
        // Zero and error codes are returned as they are, with the caller's buffer untouched.
        if (n <= 0) return n;
        zb::mbrola::EncodeSamples(samples.data(), n, type, static_cast<uint8_t*>(buffer));
        return n;
      },
      -1);
}

ZB_EXPORT void close_MBR() {
  Guarded([] { State().synthesiser.reset(); return 0; }, 0);
}

ZB_EXPORT int reset_MBR() {
  return Guarded(
      [] {
        LibraryState& state = State();
        if (state.synthesiser) state.synthesiser->Reset();
        // Cleared only when a voice is open: after a failed init_MBR the error stays readable
        // through a reset.
        if (state.synthesiser) state.error = 0;
        return 1;
      },
      0);
}

ZB_EXPORT int lastError_MBR() {
  const LibraryState& state = State();
  // Without a synthesiser the state's code is the answer even when it is 0, as before the first
  // init_MBR.
  if (state.error != 0 || !state.synthesiser) return state.error;
  return state.synthesiser->lastError();
}

ZB_EXPORT int lastErrorStr_MBR(char* buffer, int length) {
  return Guarded(
      [&] {
        const LibraryState& state = State();
        // Chosen by the same test as in lastError_MBR, so the code and the text describe the same
        // error.
        const std::string& text =
            state.error != 0 || !state.synthesiser ? state.errorText : state.synthesiser->lastErrorText();
        return CopyText(text, buffer, length);
      },
      0);
}

ZB_EXPORT void resetError_MBR() {
  LibraryState& state = State();
  state.error = 0;
  state.errorText.clear();
  if (state.synthesiser) state.synthesiser->ClearError();
}

ZB_EXPORT void setNoError_MBR(int noError) {
  State().noError = noError != 0;
  if (Synthesiser* s = State().synthesiser.get()) s->SetNoError(noError != 0);
}

ZB_EXPORT int getNoError_MBR() { return State().noError ? 1 : 0; }

// The rate is reported as set, but samples stay at the database's rate.
ZB_EXPORT void setFreq_MBR(int frequency) { State().frequency = std::max(frequency, 0); }

ZB_EXPORT int getFreq_MBR() {
  const LibraryState& state = State();
  // A frequency set by the caller wins; setting 0 or less brings back the database's rate. With
  // neither a set frequency nor a voice, the result is 0.
  if (state.frequency > 0) return state.frequency;
  return state.synthesiser ? state.synthesiser->database().sampleRate() : 0;
}

ZB_EXPORT void setVolumeRatio_MBR(float ratio) {
  // A ratio that is NaN, infinite or negative is ignored and the previous volume stays.
  if (!std::isfinite(ratio) || ratio < 0) return;
  State().volume = ratio;
  if (Synthesiser* s = State().synthesiser.get()) s->SetVolume(ratio);
}

ZB_EXPORT float getVolumeRatio_MBR() { return State().volume; }

ZB_EXPORT int getVersion_MBR(char* buffer, int length) {
  return Guarded([&] { return CopyText("3.3 (zembra-mbrola 1.0)", buffer, length); }, 0);
}

ZB_EXPORT int getDatabaseInfo_MBR(char* buffer, int length, int index) {
  return Guarded(
      [&] {
        const LibraryState& state = State();
        // Index 0 is the only entry; for others, or with no voice, the buffer is left alone.
        if (!state.synthesiser || index != 0) return 0;
        return CopyText(state.synthesiser->database().info(), buffer, length);
      },
      0);
}
