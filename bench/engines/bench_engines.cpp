// The external engines' latencies, on the headless backend (a played slot
// is recorded the moment it is queued, so the figures are our own
// processing; a real device adds its own buffer) and in real time:
//  1. Key to silence, per kind: from a key's arrival while the engine's
//     speech plays to the device reset (the stop's first step), and to the
//     end of the front end's stop (the engine told to stop; kind 54 then
//     pauses 50 ms as that kind's stop does), with no sample of that speech
//     queued after the key. The Quiva engine plays inside its speak call:
//     there the key comes as a piece is queued, and the figure runs to the
//     end of that call and the stop.
//     Goal for espeak-ng: at most 5 ms plus one device buffer. For Speech
//     Dispatcher, which plays its own sound, also the daemon's own cancel:
//     spd_cancel to its CANCEL notification (a private daemon, null audio).
//  2. EngineSpeak to the first sample of espeak-ng through our helper,
//     alternated with espeak-ng's library called in this process with the
//     same voice, rate and buffer length. Goal: the helper adds at most 5 ms.
//  3. Start-up of each engine kind: EngineStart until it returns (4, 54: a
//     helper started and its voice list read; 5: the helper reaching the
//     daemon; 3: the Quiva engine loading its tables and the synthesiser),
//     and how soon a kind 5 start fails when there is no daemon.
//  4. A library named in [QUIVATTS] BIBLIOTECA (the tests' stub library, run
//     in our helper process) that crashes, hangs or never ends a text: from
//     SpeakText of two words to the built-in voice's first piece queued.
//     Goal: within a second or two.
// Each figure: median and maximum over repeated runs.
#include <espeak-ng/speak_lib.h>
#include <speech-dispatcher/libspeechd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_encoding.h"
#include "quiva/mbrola_loader.h"
#include "tests/support/build_tree_layout.h"
#include "quiva/quiva_tts.h"
#include "tests/support/engine_rig.h"
#include "tests/support/private_speechd.h"
#include "tools/speech-helper/speechd_notices.h"
#include "engines/espeak_adapter.h"
#include "engines/speech_dispatcher_adapter.h"

namespace zb::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kRuns = 20;
constexpr char kSentence[] = "O povo pede mais terra e mais grãos.";

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const std::string& what, std::vector<double> samples) {
  if (samples.empty()) {
    std::printf("%-52s no samples\n", what.c_str());
    return;
  }
  std::sort(samples.begin(), samples.end());
  std::printf("%-52s median %8.3f ms   max %8.3f ms   (%zu runs)\n", what.c_str(),
              samples[samples.size() / 2], samples.back(), samples.size());
}

std::string Cp(std::string_view utf8) { return Utf8ToCp1252(utf8); }

std::string LongText() {
  std::string text;
  for (int i = 0; i < 20; ++i) text += std::string(kSentence) + " ";
  return Cp(text);
}

std::string EngineIni(int32_t kind) {
  return "[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=" + std::to_string(kind) + "\n";
}

// A rig whose kind 3 is the real Quiva engine over the build's data.
struct QuivaRig {
  explicit QuivaRig(std::string_view ini = "") : rig(ini) { rig.engines.SetQuivaEngine(&tts); }
  EngineRig rig;
  quiva::QuivaTts tts{rig.console.events(),
                      rig.platform,
                      rig.waveOut,
                      [](std::string_view, std::string_view) { return std::string(); },
                      rig.data.paths.systemDir,
                      std::string(ZB_DATA_ROOT) + "/",
                      quiva::SystemMbrolaLoader(test::BuildTreeLayout().mbrolaLibraryFolder),
                      [](std::string_view text) {
                        std::fprintf(stderr, "Quiva: %.*s\n", static_cast<int>(text.size()),
                                     text.data());
                      }};
};

bool WaitForPieces(EngineRig& rig, size_t count, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (rig.platform.headlessAudio().pieces().size() < count) {
    if (Clock::now() > deadline) return false;
    rig.console.events().PumpMessages();
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

// Kinds whose samples our audio output plays (4, 54, 3): the device holds
// its slots, so the speech is "playing" when the key comes.
void KeyToSilenceOurAudio(int32_t kind) {
  std::vector<double> stop, reset;
  int late = 0;
  for (int run = 0; run < kRuns; ++run) {
    QuivaRig q(EngineIni(kind));
    EngineRig& rig = q.rig;
    rig.frontEnd.StartSpeech(0, "");
    if (!rig.frontEnd.engineInUse()) {
      std::printf("kind %d: the engine did not start\n", kind);
      return;
    }
    HeadlessAudioDevice& audio = rig.platform.headlessAudio();
    if (kind == 3) {
      // The Quiva engine plays its text inside the speak call: the key
      // arrives as its second piece is queued, and the stop ends that call.
      Clock::time_point key;
      size_t queuedAtKey = 0;
      audio.SetOnQueued([&](size_t count) {
        if (queuedAtKey == 0 && count >= 2 + static_cast<size_t>(run % 3)) {
          rig.platform.InjectText("a");
          key = Clock::now();
          queuedAtKey = count;
        }
      });
      rig.frontEnd.SpeakText(LongText());
      const bool busy = rig.sounds.SpeechBusy();
      if (queuedAtKey > 0) stop.push_back(Ms(Clock::now() - key));
      audio.SetOnQueued(nullptr);
      if (busy || audio.pieces().size() != queuedAtKey) ++late;
      rig.frontEnd.ShutDownSpeech();
      continue;
    }
    audio.HoldSlots(true);
    rig.frontEnd.SpeakText(LongText());
    if (!WaitForPieces(rig, 1, milliseconds(5000))) {
      std::printf("kind %d: no speech arrived\n", kind);
      return;
    }
    rig.console.events().Pause(static_cast<uint16_t>(20 + run * 7));  // keys at various moments
    const size_t queuedAtKey = audio.pieces().size();
    rig.platform.InjectText("a");
    const auto key = Clock::now();
    // The stop's first step, timed on its own: from here nothing sounds.
    rig.waveOut.StopSound();
    reset.push_back(Ms(Clock::now() - key));
    const bool busy = rig.sounds.SpeechBusy();
    stop.push_back(Ms(Clock::now() - key));
    audio.HoldSlots(false);
    rig.console.events().Pause(100);
    if (busy || audio.pieces().size() != queuedAtKey) ++late;
    rig.frontEnd.ShutDownSpeech();
  }
  if (kind != 3) Report("key to device reset, kind " + std::to_string(kind), reset);
  Report("key to the end of the stop, kind " + std::to_string(kind), stop);
  if (late) std::printf("  %d runs queued speech after the key\n", late);
}

// Kind 5: the program's side (the front end's stop, with its 50 ms pause),
// and the daemon's own cancel through a connection of ours.
void KeyToSilenceDaemon() {
  std::vector<double> stop;
  for (int run = 0; run < kRuns / 2; ++run) {
    EngineRig rig(EngineIni(5));
    rig.frontEnd.StartSpeech(0, "");
    if (!rig.frontEnd.engineInUse()) {
      std::printf("kind 5: the engine did not start\n");
      return;
    }
    auto& adapter = rig.engines.speechDispatcher();
    rig.frontEnd.SpeakText(LongText());
    const auto deadline = Clock::now() + milliseconds(5000);
    while (adapter.voice().TextsNotBegun() && Clock::now() < deadline) {
      adapter.voice().WaitForNews(milliseconds(5));
      adapter.voice().Process();
    }
    rig.platform.InjectText("a");
    const auto key = Clock::now();
    rig.sounds.SpeechBusy();
    stop.push_back(Ms(Clock::now() - key));
    rig.frontEnd.ShutDownSpeech();
  }
  Report("key to stop returned, kind 5 (incl. 50 ms pause)", stop);

  static std::atomic<int> state{0};
  char* error = nullptr;
  SPDConnection* connection =
      spd_open2("valdorim-bench", "bench", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
  if (connection == nullptr) {
    std::printf("no connection to the private daemon: %s\n", error ? error : "");
    std::free(error);
    return;
  }
  helper::ReportBeginEndCancel(connection,
                               [](size_t, size_t, SPDNotificationType type) { state = type; });
  spd_set_language(connection, "pt-BR");
  std::vector<double> cancel;
  const std::string text = Cp1252ToUtf8(LongText());
  for (int run = 0; run < kRuns; ++run) {
    state = -1;
    spd_say(connection, SPD_TEXT, text.c_str());
    auto deadline = Clock::now() + milliseconds(5000);
    while (state != SPD_EVENT_BEGIN && Clock::now() < deadline) std::this_thread::yield();
    std::this_thread::sleep_for(milliseconds(20 + run * 7));
    const auto start = Clock::now();
    spd_cancel(connection);
    deadline = Clock::now() + milliseconds(5000);
    while (state != SPD_EVENT_CANCEL && state != SPD_EVENT_END && Clock::now() < deadline) {
      std::this_thread::yield();
    }
    if (state == SPD_EVENT_CANCEL) cancel.push_back(Ms(Clock::now() - start));
  }
  spd_close(connection);
  Report("Speech Dispatcher cancel to its CANCEL notice", cancel);
}

// espeak-ng in this process: the first samples' callback ends the run.
std::atomic<bool> gotSamples{false};
int FirstSamples(short* wav, int count, espeak_EVENT*) {
  if (wav != nullptr && count > 0) {
    gotSamples = true;
    return 1;
  }
  return 0;
}

void FirstSampleHelperVersusLibrary() {
  EngineRig rig;
  if (!rig.engines.EngineStart(1, 0, 0, 4, "")) {
    std::printf("kind 4: the engine did not start\n");
    return;
  }
  auto& adapter = rig.engines.espeak();
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 20, nullptr, 0) <= 0) {
    std::printf("espeak-ng could not be initialised in this process\n");
    return;
  }
  espeak_SetSynthCallback(FirstSamples);
  espeak_SetVoiceByName(adapter.modeName().c_str());
  const std::string text = kSentence;
  std::vector<double> helper, library;
  for (int run = 0; run < kRuns * 2; ++run) {
    HeadlessAudioDevice& audio = rig.platform.headlessAudio();
    const size_t before = audio.pieces().size();
    const auto start = Clock::now();
    rig.engines.EngineSpeak(Cp(text));
    const auto deadline = start + milliseconds(5000);
    while (audio.pieces().size() == before && Clock::now() < deadline) {
      adapter.voice().WaitForNews(milliseconds(1));
      adapter.voice().Process();
    }
    helper.push_back(Ms(Clock::now() - start));
    rig.engines.EngineStop();
    rig.WaitUntilSilent();

    gotSamples = false;
    const auto libraryStart = Clock::now();
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    if (gotSamples) library.push_back(Ms(Clock::now() - libraryStart));
  }
  espeak_Terminate();
  rig.engines.EngineShutdown();
  Report("EngineSpeak to first sample, helper (kind 4)", helper);
  Report("espeak_Synth to first sample, in-process", library);
}

void StartUp(int32_t kind) {
  std::vector<double> start;
  for (int run = 0; run < kRuns / 2; ++run) {
    QuivaRig q;
    const auto begin = Clock::now();
    const bool started = q.rig.engines.EngineStart(1, 0, 0, kind, "");
    const double ms = Ms(Clock::now() - begin);
    if (!started) {
      std::printf("kind %d: the engine did not start\n", kind);
      return;
    }
    start.push_back(ms);
    q.rig.engines.EngineShutdown();
  }
  Report("EngineStart, kind " + std::to_string(kind), start);
}

// No daemon at the address: how soon the start gives up (the built-in
// voice then speaks).
void StartWithoutDaemon() {
  ::setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/zb-no-daemon.sock", 1);
  std::vector<double> failed;
  for (int run = 0; run < kRuns / 4; ++run) {
    EngineRig rig;
    const auto begin = Clock::now();
    if (!rig.engines.EngineStart(1, 0, 0, 5, "")) failed.push_back(Ms(Clock::now() - begin));
  }
  ::unsetenv("SPEECHD_ADDRESS");
  Report("EngineStart, kind 5, no daemon (fails)", failed);
}

void FailingLibraryToBuiltInVoice(const char* mode) {
#ifdef ZB_STUB_MBROLA_LIBRARY
  ::setenv("ZB_STUB_MBROLA", mode, 1);
  const std::string ini = std::string("[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=3\n[QUIVATTS]\n") +
                          "BIBLIOTECA=" + ZB_STUB_MBROLA_LIBRARY + "\nDIR=" + ZB_DATA_ROOT + "/quiva\n";
  std::vector<double> took;
  for (int run = 0; run < kRuns / 4; ++run) {
    EngineRig rig(ini);
    quiva::QuivaTts tts{rig.console.events(),
                        rig.platform,
                        rig.waveOut,
                        [&rig](std::string_view section, std::string_view key) {
                          return rig.frontEnd.ReadConfigValue(section, key);
                        },
                        rig.data.paths.systemDir,
                        std::string(ZB_DATA_ROOT) + "/",
                        quiva::SystemMbrolaLoader(test::BuildTreeLayout().mbrolaLibraryFolder),
                        [](std::string_view) {}};
    rig.engines.SetQuivaEngine(&tts);
    rig.frontEnd.StartSpeech(0, "");
    if (!rig.frontEnd.engineInUse()) {
      std::printf("the Quiva engine did not start with the stub library\n");
      break;
    }
    HeadlessAudioDevice& audio = rig.platform.headlessAudio();
    Clock::time_point voice{};
    audio.SetOnQueued([&](size_t) {
      if (voice == Clock::time_point{} && audio.pieces().back().format.sampleRate == 11025) {
        voice = Clock::now();
      }
    });
    const Clock::time_point start = Clock::now();
    rig.frontEnd.SpeakText("Bom dia");
    audio.SetOnQueued(nullptr);
    if (voice != Clock::time_point{}) took.push_back(Ms(voice - start));
    rig.frontEnd.ShutDownSpeech();
  }
  ::unsetenv("ZB_STUB_MBROLA");
  Report(std::string("BIBLIOTECA ") + mode + ": text to the built-in voice", took);
#else
  std::printf("no stub MBROLA library built (tests off): %s left out\n", mode);
#endif
}

}  // namespace
}  // namespace zb::test

int main(int argc, char** argv) {
  using namespace zb::test;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // "bench_engines 3": only the key to silence of that kind.
  if (argc == 2) {
    KeyToSilenceOurAudio(std::atoi(argv[1]));
    return 0;
  }
  StartWithoutDaemon();
  PrivateSpeechDispatcher daemon;
  if (!daemon.running()) std::printf("speech-dispatcher did not start: kind 5 left out\n");
  for (int32_t kind : {4, 54, 3}) StartUp(kind);
  if (daemon.running()) StartUp(5);
  FirstSampleHelperVersusLibrary();
  for (int32_t kind : {4, 54, 3}) KeyToSilenceOurAudio(kind);
  if (daemon.running()) KeyToSilenceDaemon();
  for (const char* mode : {"crash", "hang", "endless"}) FailingLibraryToBuiltInVoice(mode);
  return 0;
}
