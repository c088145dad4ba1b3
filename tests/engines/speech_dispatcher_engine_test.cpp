// Kinds 5 and 54: Speech Dispatcher (a private daemon started by the test)
// and espeak-ng behind the same adapter.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/engine_rig.h"
#include "tests/support/private_speechd.h"
#include "engines/speech_dispatcher_adapter.h"

namespace zb::test {
namespace {

using std::chrono::milliseconds;

SpeechDispatcherAdapter& Adapter(EngineRig& rig, int32_t kind) {
  return kind == 5 ? rig.engines.speechDispatcher() : rig.engines.espeakKind54();
}

class SpeechDispatcherEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!daemon.running()) GTEST_SKIP() << "speech-dispatcher is not installed or did not start";
  }
  PrivateSpeechDispatcher daemon;
};

TEST_F(SpeechDispatcherEngine, SpeaksWithTheDaemonsVoicesAndHearsItsBeginAndEnd) {
  EngineRig rig;
  ASSERT_TRUE(rig.engines.EngineStart(1, 5, 0, 5, ""));
  SpeechDispatcherAdapter& adapter = Adapter(rig, 5);
  EXPECT_FALSE(adapter.voice().voices().empty());
  EXPECT_EQ(adapter.voiceName(), adapter.voice().voices().front().identifier);
  EXPECT_EQ(adapter.rate(), 5);

  int begun = 0, ended = 0;
  VoiceNotices notices;
  notices.textStarted = [&begun] { ++begun; };
  notices.textDone = [&ended] { ++ended; };
  adapter.voice().SetNotices(std::move(notices));
  rig.engines.EngineSpeak(Cp("Bom dia, senhor Barão."));
  EXPECT_TRUE(rig.WaitUntilSilent());
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(rig.EngineBytesPlayed(), 0u);  // the daemon plays its audio itself
  rig.engines.EngineShutdown();
}

TEST_F(SpeechDispatcherEngine, StopCancelsAndTheNextTextIsSpoken) {
  EngineRig rig;
  ASSERT_TRUE(rig.engines.EngineStart(1, 0, 0, 5, ""));
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "O povo pede mais terra e mais grãos. ";
  rig.engines.EngineSpeak(Cp(longText));
  EXPECT_TRUE(rig.engines.EngineBusy(false));
  rig.engines.EngineStop();
  EXPECT_FALSE(rig.engines.EngineBusy(false));
  // A short text may well be over before anyone asks whether the engine is
  // busy: that it was spoken shows in the daemon's begin and end.
  int begun = 0, ended = 0;
  VoiceNotices notices;
  notices.textStarted = [&begun] { ++begun; };
  notices.textDone = [&ended] { ++ended; };
  Adapter(rig, 5).voice().SetNotices(std::move(notices));
  rig.engines.EngineSpeak("Boa noite.");
  EXPECT_TRUE(rig.WaitUntilSilent());
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Adapter(rig, 5).voice().failed());
}

TEST_F(SpeechDispatcherEngine, AVoiceOutOfRangeIsTheFirstAtTheNormalRate) {
  EngineRig rig;
  for (int32_t voice : {0, -1, 100000}) {
    ASSERT_TRUE(rig.engines.EngineStart(voice, 7, 0, 5, ""));
    EXPECT_EQ(Adapter(rig, 5).voiceName(), Adapter(rig, 5).voice().voices().front().identifier);
    EXPECT_EQ(Adapter(rig, 5).rate(), 0) << voice;
    rig.engines.EngineShutdown();
  }
  // The daemon writes no files.
  EXPECT_FALSE(rig.engines.EngineStart(1, 0, 0, 5, rig.data.root + "fala.wav"));
}

TEST_F(SpeechDispatcherEngine, TheFrontEndSpeaksAGameLineThroughTheDaemon) {
  EngineRig rig("[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=5\nVELOCIDADE=15\n");
  rig.frontEnd.StartSpeech(0, "");
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  EXPECT_EQ(Adapter(rig, 5).rate(), 0);  // above 10 and not kind 4
  rig.frontEnd.SpeakText(Cp("A população é de 100."));
  EXPECT_TRUE(rig.WaitUntilSilent());
  rig.frontEnd.ShutDownSpeech();
  EXPECT_FALSE(rig.frontEnd.engineInUse());
}

TEST_F(SpeechDispatcherEngine, ADaemonThatDiesLeavesTheBuiltInVoiceSpeaking) {
  EngineRig rig("[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=5\n");
  rig.frontEnd.StartSpeech(0, "");
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  rig.frontEnd.SpeakText(Cp("Bom dia."));
  ASSERT_TRUE(rig.WaitUntilSilent());
  // A new helper's connection would start a daemon of the system's own
  // configuration again (libspeechd's autospawn); here none may come back.
  ::setenv("SPEECHD_CMD", "/bin/false", 1);
  daemon.Stop();
  // Each text now costs a helper; after a few the built-in voice takes over.
  for (int i = 0; i < 2 * HelperVoice::kMaxFailures && !Adapter(rig, 5).voice().failed(); ++i) {
    rig.frontEnd.SpeakText(Cp("A população é de 100."));
    EXPECT_TRUE(rig.WaitUntilSilent());
  }
  ::unsetenv("SPEECHD_CMD");
  EXPECT_TRUE(Adapter(rig, 5).voice().failed());
  rig.frontEnd.SpeakText(Cp("casa"));
  EXPECT_TRUE(rig.WaitUntilSilent());
  EXPECT_FALSE(rig.platform.headlessAudio().pieces().empty());
}

// The lines after the daemon's death (a status line and two questions) are
// each spoken: those the engine lost or refused by the built-in voice.
TEST_F(SpeechDispatcherEngine, NoLineIsLostWhenTheDaemonDies) {
  EngineRig rig("[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=5\n");
  const std::string log = rig.data.root + "speech.log";
  rig.frontEnd.OpenSpeechLog(log);
  rig.frontEnd.StartSpeech(0, "");
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  rig.frontEnd.SpeakText(Cp("Bom dia."));
  ASSERT_TRUE(rig.WaitUntilSilent());
  ::setenv("SPEECHD_CMD", "/bin/false", 1);
  daemon.Stop();
  const std::vector<std::string> lines = {"Vossa mercê está agora com 21 anos.",
                                          "Quantos alqueires vossa mercê quer comprar?",
                                          "Quantos alqueires vossa mercê quer vender?"};
  for (const std::string& line : lines) {
    rig.frontEnd.SpeakText(Cp(line));
    EXPECT_TRUE(rig.WaitUntilSilent());
  }
  ::unsetenv("SPEECHD_CMD");
  const std::string said = ReadFileText(log);
  for (const std::string& line : lines) {
    const bool byEngine = said.find("lost " + line + "\n") == std::string::npos;
    // A line the engine kept was begun by the daemon, which cannot be: it is gone.
    EXPECT_FALSE(byEngine) << line << "\n" << said;
  }
  // The built-in voice said their words.
  EXPECT_NE(said.find("voice Quantos alqueires vossa mercê quer vender"), std::string::npos) << said;
}

TEST(SpeechDispatcherMissing, NoDaemonMeansTheStartFailsAndTheBuiltInVoiceSpeaks) {
  ::setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/zb-no-daemon.sock", 1);
  EngineRig rig("[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=5\n");
  const auto before = std::chrono::steady_clock::now();
  rig.frontEnd.StartSpeech(0, "");
  const auto took = std::chrono::steady_clock::now() - before;
  ::unsetenv("SPEECHD_ADDRESS");
  EXPECT_FALSE(rig.frontEnd.engineInUse());
  EXPECT_EQ(rig.engines.activeEngineKind(), 5);
  // A guard against waiting on the daemon without a limit, not a speed test.
  EXPECT_LT(took, std::chrono::seconds(3));
  rig.frontEnd.SpeakText("casa");
  EXPECT_TRUE(rig.WaitUntilSilent());
  EXPECT_FALSE(rig.platform.headlessAudio().pieces().empty());
}

TEST(Sapi54Engine, EspeakBehindTheSameAdapterPlaysThroughOurAudio) {
  EngineRig rig;
  ASSERT_TRUE(rig.engines.EngineStart(0, 8, 0, 54, ""));
  SpeechDispatcherAdapter& adapter = Adapter(rig, 54);
  EXPECT_EQ(adapter.voiceName(), "roa/pt-BR");
  EXPECT_EQ(adapter.rate(), 0);  // voice 0 discards the speed
  rig.engines.EngineSpeak("Bom dia.");
  EXPECT_TRUE(rig.WaitUntilSilent());
  EXPECT_GT(rig.EngineBytesPlayed(), 0u);
  // An empty text is spoken as a blank (so short that the engine may be done
  // with it before anyone asks whether it is busy).
  rig.engines.EngineSpeak("");
  EXPECT_EQ(adapter.voice().lastSent(), " ");
  EXPECT_TRUE(rig.WaitUntilSilent());
  rig.engines.EngineShutdown();
}

// Rate 10 is three times as fast as rate 0, and a rate beyond the scale is
// its end: espeak-ng's own sound, measured by its length.
TEST(Sapi54Engine, RateTenIsThreeTimesAsFastAsZero) {
  auto bytesFor = [](int32_t rate) {
    EngineRig rig;
    EXPECT_TRUE(rig.engines.EngineStart(1, rate, 0, 54, ""));
    rig.engines.EngineSpeak("um dois três quatro cinco seis sete oito nove dez, a casa é bela.");
    EXPECT_TRUE(rig.WaitUntilSilent());
    rig.engines.EngineShutdown();
    return double(rig.EngineBytesPlayed());
  };
  const double normal = bytesFor(0), fastest = bytesFor(10);
  EXPECT_NEAR(normal / fastest, 3.0, 0.3);
  EXPECT_NEAR(bytesFor(-1000) / bytesFor(-10), 1.0, 0.05);
}

}  // namespace
}  // namespace zb::test
