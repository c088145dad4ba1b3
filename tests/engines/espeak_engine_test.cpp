// Engine mode over espeak-ng in our helper process, through the front end
// and the dispatcher as the game uses them: the kinds that select it, what
// reaches the engine, the samples our audio output plays, a key that stops
// it, and an engine that crashes, aborts or hangs without taking the
// program with it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/engine_rig.h"
#include "platform/text_encoding.h"
#include "engines/espeak_adapter.h"
#include "engines/speech_dispatcher_adapter.h"

namespace zb::test {
namespace {

using std::chrono::milliseconds;

// Whatever `more` holds follows TIPOSAPI, so bare keys in it belong to [SERVFALA].
std::string EngineIni(int32_t kind, std::string_view more = "") {
  return "[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=" + std::to_string(kind) + "\n" +
         std::string(more);
}

EspeakAdapter& Espeak(EngineRig& rig) { return rig.engines.espeak(); }

// Speaks through the front end and waits for the end of the engine's speech.
void SpeakAndWait(EngineRig& rig, std::string_view cp1252) {
  rig.frontEnd.SpeakText(cp1252);
  // A fatal assertion in a helper leaves the helper, not the test that called it; the test goes on
  // with its next line.
  ASSERT_TRUE(rig.WaitUntilSilent()) << cp1252;
}

TEST(EspeakEngine, EveryKindWithoutAnEngineOfItsOwnSelectsTheClassicAdapter) {
  for (int32_t kind : {0, 1, 2, 4, 9, -7}) {
    EngineRig rig(EngineIni(kind));
    rig.frontEnd.StartSpeech(0, "");
    EXPECT_TRUE(rig.frontEnd.engineInUse()) << kind;
    EXPECT_EQ(rig.frontEnd.engineKind(), kind);
    EXPECT_EQ(rig.engines.activeEngineKind(), kind);
    EXPECT_TRUE(Espeak(rig).voice().started()) << kind;
    rig.frontEnd.ShutDownSpeech();
    EXPECT_FALSE(rig.frontEnd.engineInUse());
    EXPECT_FALSE(Espeak(rig).voice().started());
  }
}

TEST(EspeakEngine, AWholeLineIsSpokenThroughOurAudioOutput) {
  EngineRig rig(EngineIni(4));
  rig.frontEnd.StartSpeech(0, "");
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  SpeakAndWait(rig, Cp("A população é de 100."));
  EXPECT_EQ(Espeak(rig).voice().lastSent(), "A população é de 100.");
  EXPECT_GT(rig.EngineBytesPlayed(), 22050u);  // more than half a second of speech
  EXPECT_EQ(Espeak(rig).pendingText(), 0);
  EXPECT_FALSE(Espeak(rig).audioActive());
  // Nothing of the built-in voice played.
  for (const PlayedPiece& piece : rig.platform.headlessAudio().pieces()) {
    EXPECT_EQ(piece.format, (AudioFormat{22050, 16, 1}));
  }
}

TEST(EspeakEngine, ADigitAloneGetsAFullStopAndBlankTextsSendNothing) {
  EngineRig rig(EngineIni(4));
  rig.frontEnd.StartSpeech(0, "");
  const std::vector<std::pair<std::string, std::string>> sent = {
      {"7", "7."}, {"\t7\r\n", "7."}, {"  7  ", "7."}, {"77", "77"}};
  for (const auto& [text, expected] : sent) {
    SpeakAndWait(rig, text);
    EXPECT_EQ(Espeak(rig).voice().lastSent(), expected) << text;
  }
  for (std::string blank : {"", "   ", "\r\n\t"}) {
    rig.platform.headlessAudio().ClearPieces();
    rig.engines.EngineSpeak(blank);
    EXPECT_FALSE(rig.engines.EngineBusy(false));
    EXPECT_EQ(Espeak(rig).voice().lastSent(), "77");
  }
}

TEST(EspeakEngine, VoiceNumbersCountFromBrazilianPortuguese) {
  const std::vector<std::pair<int32_t, std::string>> modes = {
      {0, "roa/pt-BR"}, {1, "roa/pt-BR"}, {2, "roa/pt"}, {99999, "roa/pt-BR"}, {-2, "roa/pt-BR"}};
  for (const auto& [voice, identifier] : modes) {
    EngineRig rig;
    ASSERT_TRUE(rig.engines.EngineStart(voice, 0, 0, 4, ""));
    EXPECT_EQ(Espeak(rig).modeName(), identifier) << voice;
    rig.engines.EngineShutdown();
  }
}

TEST(EspeakEngine, SpeedIsWordsPerMinute) {
  // At a fixed format the bytes played measure the duration of the speech.
  auto bytesFor = [](int32_t speed) {
    EngineRig rig;
    EXPECT_TRUE(rig.engines.EngineStart(1, speed, 0, 4, ""));
    rig.engines.EngineSpeak("um dois três quatro cinco seis sete oito");
    EXPECT_TRUE(rig.WaitUntilSilent());
    return rig.EngineBytesPlayed();
  };
  const size_t slow = bytesFor(100), fast = bytesFor(400);
  // Four times the speed would ideally leave a quarter of the bytes; the test asks for less than
  // half.
  EXPECT_GT(slow, fast * 2);
}

TEST(EspeakEngine, AKeyStopsTheEngineAndStaysQueued) {
  EngineRig rig(EngineIni(4));
  rig.frontEnd.StartSpeech(0, "");
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "O povo pede mais terra e mais grãos. ";
  // The device keeps its slots until the key: the speech is "playing".
  rig.platform.headlessAudio().HoldSlots(true);
  rig.frontEnd.SpeakText(Cp(longText));
  while (rig.EngineBytesPlayed() == 0) rig.console.events().WaitMessage();
  rig.console.events().Pause(300);  // every slot filled, more samples waiting
  // Counted before the key: the stop silences the device first and then asks
  // the engine whether it is busy, which must not feed it the samples that
  // were still waiting.
  const size_t playedAtKey = rig.platform.headlessAudio().pieces().size();
  rig.platform.InjectText("a");
  EXPECT_FALSE(rig.sounds.SpeechBusy());
  EXPECT_EQ(rig.platform.headlessAudio().pieces().size(), playedAtKey);
  rig.platform.headlessAudio().HoldSlots(false);
  EXPECT_FALSE(rig.engines.EngineBusy(false));
  EXPECT_TRUE(rig.console.events().KeyWaiting());
  // Samples still on their way from the helper are dropped, never played.
  rig.console.events().Pause(200);
  EXPECT_EQ(rig.platform.headlessAudio().pieces().size(), playedAtKey);
  EXPECT_EQ(Espeak(rig).pendingText(), 0);
}

// A key that comes before any sample was played holds them all back; when
// the helper has finished the text meanwhile, nothing is in progress but the
// samples are still waiting, and the stop must drop them: played after the
// key was read, they would speak over whatever the program does next.
TEST(EspeakEngine, AKeyDropsSamplesThatNeverStartedPlaying) {
  for (int32_t kind : {4, 54}) {
    SCOPED_TRACE(kind);
    EngineRig rig(EngineIni(kind));
    rig.frontEnd.StartSpeech(0, "");
    ASSERT_TRUE(rig.frontEnd.engineInUse());
    HelperVoice& voice = kind == 4 ? Espeak(rig).voice() : rig.engines.espeakKind54().voice();
    // The key is there first; the text goes to the voice itself, as the
    // adapter would not hand it over with a key waiting.
    rig.platform.InjectText("a");
    ASSERT_TRUE(rig.console.events().KeyWaiting());
    ASSERT_TRUE(voice.Speak("O povo pede mais terra.", "O povo pede mais terra."));
    while (voice.TextsInFlight()) rig.console.events().Pause(10);
    ASSERT_EQ(rig.EngineBytesPlayed(), 0u);
    EXPECT_TRUE(rig.engines.EngineBusy(false)) << "samples still to be played count as audio";

    EXPECT_FALSE(rig.sounds.SpeechBusy());
    EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 'a');
    rig.console.events().Pause(300);
    EXPECT_EQ(rig.EngineBytesPlayed(), 0u);
    EXPECT_FALSE(rig.engines.EngineBusy(false));
  }
}

TEST(EspeakEngine, AnOutputFileReceivesTheSpeechAsAWaveFile) {
  EngineRig rig;
  const std::string path = rig.data.root + "fala.wav";
  ASSERT_TRUE(rig.engines.EngineStart(1, 0, 0, 4, path));
  rig.engines.EngineSpeak("Bom dia.");
  ASSERT_TRUE(rig.WaitUntilSilent());
  rig.engines.EngineShutdown();
  EXPECT_EQ(rig.EngineBytesPlayed(), 0u);
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 44u + 10000u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  auto le32 = [&file](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(file[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(file[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(file[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(file[at + 3])) << 24;
  };
  EXPECT_EQ(le32(24), 22050u);
  EXPECT_EQ(le32(28), 44100u) << "bytes per second of 16-bit mono";
  EXPECT_EQ(static_cast<uint8_t>(file[32]), 2) << "block align of 16-bit mono";
  EXPECT_EQ(le32(40), file.size() - 44);
  EXPECT_EQ(static_cast<uint8_t>(file[34]), 16);
}

// The median pitch of a 16-bit mono WAV file's loud frames, by the lag of
// the strongest autocorrelation between 60 and 400 Hz.
double MedianPitchOfWaveFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() <= 44) return 0;
  std::vector<double> samples((file.size() - 44) / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(file[44 + 2 * i]) |
                                      static_cast<uint8_t>(file[45 + 2 * i]) << 8);
  constexpr double kRate = 22050;
  const size_t frame = 882, minLag = 55, maxLag = 367;  // 40 ms; 400 Hz .. 60 Hz
  std::vector<double> pitches;
  for (size_t start = 0; start + frame + maxLag < samples.size(); start += frame) {
    double energy = 0;
    for (size_t i = 0; i < frame; ++i) energy += samples[start + i] * samples[start + i];
    if (energy < frame * 1000.0 * 1000.0) continue;
    double best = 0;
    size_t bestLag = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
      double sum = 0;
      for (size_t i = 0; i < frame; ++i) sum += samples[start + i] * samples[start + i + lag];
      if (sum > best) best = sum, bestLag = lag;
    }
    if (bestLag != 0) pitches.push_back(kRate / static_cast<double>(bestLag));
  }
  if (pitches.empty()) return 0;
  std::sort(pitches.begin(), pitches.end());
  return pitches[pitches.size() / 2];
}

// TOM is a pitch in hertz: the samples rise with it, come near it where the
// voice reaches it, and a TOM below or above what the voice reaches gives
// its lowest or highest pitch, never its default.
TEST(EspeakEngine, PitchFollowsTheHertzOfTom) {
  auto pitchFor = [](int32_t tom) {
    EngineRig rig;
    const std::string path = rig.data.root + "tom.wav";
    EXPECT_TRUE(rig.engines.EngineStart(1, 0, tom, 4, path));
    rig.engines.EngineSpeak("A casa é bela, o dia está claro.");
    EXPECT_TRUE(rig.WaitUntilSilent());
    rig.engines.EngineShutdown();
    return MedianPitchOfWaveFile(path);
  };
  const double standard = pitchFor(0);
  std::vector<double> measured;
  for (int32_t tom : {40, 90, 110, 140, 170, 300}) measured.push_back(pitchFor(tom));
  for (size_t i = 1; i < measured.size(); ++i) EXPECT_GT(measured[i], measured[i - 1]) << i;
  EXPECT_LT(measured.front(), standard * 0.85);
  EXPECT_GT(measured.back(), standard * 1.3);
  EXPECT_NEAR(measured[2], 110, 15);
  EXPECT_NEAR(measured[3], 140, 18);
}

// --- An engine that fails ---

TEST(EspeakEngine, AHelperKilledMidTextEndsThatTextAndTheNextIsSpoken) {
  EngineRig rig(EngineIni(4));
  rig.frontEnd.StartSpeech(0, "");
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "A colheita foi boa este ano. ";
  rig.platform.headlessAudio().HoldSlots(true);
  rig.frontEnd.SpeakText(longText);
  while (rig.EngineBytesPlayed() == 0) rig.console.events().WaitMessage();
  const pid_t first = Espeak(rig).voice().helperPid();
  ASSERT_GT(first, 0);
  ::kill(first, SIGKILL);
  rig.platform.headlessAudio().HoldSlots(false);
  rig.platform.headlessAudio().ReleaseHeld();
  ASSERT_TRUE(rig.WaitUntilSilent());
  EXPECT_EQ(Espeak(rig).pendingText(), 0);

  rig.platform.headlessAudio().ClearPieces();
  SpeakAndWait(rig, "Bom dia.");
  EXPECT_GT(rig.EngineBytesPlayed(), 0u);
  EXPECT_NE(Espeak(rig).voice().helperPid(), first);
  EXPECT_TRUE(rig.frontEnd.engineInUse());
}

TEST(EspeakEngine, ATextThatAbortsEspeakCostsOnlyThatText) {
  EngineRig rig(EngineIni(4));
  rig.frontEnd.StartSpeech(0, "");
  std::string abortText;
  for (int i = 0; i < 100; ++i) abortText += "a . ";
  SpeakAndWait(rig, abortText);
  rig.platform.headlessAudio().ClearPieces();
  // The abort must not carry over: the next text is heard and the engine stays in use.
  SpeakAndWait(rig, Cp("Você precisa de instruções?"));
  EXPECT_GT(rig.EngineBytesPlayed(), 0u);
  EXPECT_TRUE(rig.frontEnd.engineInUse());
}

TEST(EspeakEngine, AHungHelperIsEndedByTheWatchdog) {
  EngineRig rig;
  Espeak(rig).voice().SetHangLimit(milliseconds(300));
  ASSERT_TRUE(rig.engines.EngineStart(1, 0, 0, 4, ""));
  const pid_t hung = Espeak(rig).voice().helperPid();
  ::kill(hung, SIGSTOP);
  rig.engines.EngineSpeak("Bom dia.");
  ASSERT_TRUE(rig.WaitUntilSilent(milliseconds(5000)));
  rig.platform.headlessAudio().ClearPieces();
  rig.engines.EngineSpeak("Boa noite.");
  ASSERT_TRUE(rig.WaitUntilSilent());
  EXPECT_GT(rig.EngineBytesPlayed(), 0u);
}

TEST(EspeakEngine, AfterRepeatedFailuresTheBuiltInVoiceSpeaks) {
  EngineRig rig(EngineIni(4));
  rig.frontEnd.StartSpeech(0, "");
  std::string abortText;
  for (int i = 0; i < 100; ++i) abortText += "a . ";
  // No good text comes between the failures, so they follow one another up to the limit.
  for (int i = 0; i < HelperVoice::kMaxFailures; ++i) SpeakAndWait(rig, abortText);
  EXPECT_TRUE(rig.engines.EngineFailed());
  rig.platform.headlessAudio().ClearPieces();
  SpeakAndWait(rig, "casa");
  // Checked after the next text, since it is speaking that text that makes the front end change
  // over.
  EXPECT_FALSE(rig.frontEnd.engineInUse());
  // No bytes at the engine's format but some pieces played: the voice heard was not the engine.
  EXPECT_EQ(rig.EngineBytesPlayed(), 0u);
  EXPECT_FALSE(rig.platform.headlessAudio().pieces().empty());  // the built-in voice
}

TEST(EspeakEngine, AMissingHelperLeavesTheBuiltInVoice) {
  ::setenv("ZEMBRA_SPEECH_HELPER", "/nonexistent/zembra-speech-helper", 1);
  // The variable must be set before the start, which looks for the helper, and is removed right
  // after it so that later tests in this process find the real one.
  EngineRig rig(EngineIni(4));
  rig.frontEnd.StartSpeech(0, "");
  ::unsetenv("ZEMBRA_SPEECH_HELPER");
  EXPECT_FALSE(rig.frontEnd.engineInUse());
  // The kind from the settings stays, though nothing runs behind it.
  EXPECT_EQ(rig.frontEnd.engineKind(), 4);
  SpeakAndWait(rig, "casa");
  EXPECT_FALSE(rig.platform.headlessAudio().pieces().empty());
}

TEST(EspeakEngine, AnyBytesReachTheEngineAsUtf8) {
  EngineRig rig;
  ASSERT_TRUE(rig.engines.EngineStart(1, 0, 0, 4, ""));
  std::string bytes;
  for (int i = 1; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  bytes += std::string(70000, 'x');
  rig.engines.EngineSpeak(bytes);
  rig.engines.EngineStop();
  ASSERT_TRUE(rig.WaitUntilSilent());
  const std::string& sent = Espeak(rig).voice().lastSent();
  EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(sent)), sent);  // valid UTF-8 throughout
  EXPECT_EQ(sent.find('\x01'), std::string::npos);
  EXPECT_LT(sent.size(), 64000u * 3);
}

}  // namespace
}  // namespace zb::test
