// A helper that never ends a text, or hangs after every restart (a stub
// helper named through ZEMBRA_SPEECH_HELPER): each such text is ended and
// counted as a failure, spoken by the built-in voice instead, and after
// three failures within a minute, in a row or not, the built-in voice
// speaks everything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/engine_rig.h"
#include "engines/espeak_adapter.h"

namespace zb::test {
namespace {

using std::chrono::milliseconds;

HelperVoice& Voice(EngineRig& rig) {
  return rig.engines.espeak().voice();
}

// The stub helper in the given mode, for the rigs made while it lives.
class StubHelper {
 public:
  explicit StubHelper(const char* mode) {
    ::setenv("ZEMBRA_SPEECH_HELPER", ZB_STUB_SPEECH_HELPER, 1);
    ::setenv("ZB_STUB_HELPER", mode, 1);
  }
  ~StubHelper() {
    ::unsetenv("ZEMBRA_SPEECH_HELPER");
    ::unsetenv("ZB_STUB_HELPER");
  }
};

std::vector<std::string> LogLines(EngineRig& rig, std::string_view kind) {
  std::istringstream log(ReadFileText(rig.data.root + "speech.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    if (line.starts_with(std::string(kind) + " ")) lines.push_back(line.substr(kind.size() + 1));
  }
  return lines;
}

const std::vector<std::string> kLines = {"Bom dia.", "Boa tarde.", "Boa noite.",
                                         "Sim.",     "Talvez.",    "Adeus."};

constexpr char kEngineIni[] = "[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=4\n";

TEST(MisbehavingHelper, ATextThatNeverEndsIsEndedAsAFailureAndSpokenByTheBuiltInVoice) {
  for (const char* mode : {"alive", "samples"}) {
    SCOPED_TRACE(mode);
    StubHelper stub(mode);
    EngineRig rig(kEngineIni);
    rig.frontEnd.OpenSpeechLog(rig.data.root + "speech.log");
    rig.frontEnd.StartSpeech(0, "");
    ASSERT_TRUE(rig.frontEnd.engineInUse());
    Voice(rig).SetTextTimeLimit(milliseconds(300), milliseconds(0));
    for (int i = 0; i < HelperVoice::kMaxFailures; ++i) {
      rig.frontEnd.SpeakText(kLines[static_cast<size_t>(i)]);
      ASSERT_TRUE(rig.WaitUntilSilent(milliseconds(5000))) << i;
      EXPECT_EQ(Voice(rig).failed(), i + 1 == HelperVoice::kMaxFailures) << i;
    }
    // Each text the helper held on to was said by the built-in voice.
    EXPECT_EQ(LogLines(rig, "lost"),
              std::vector<std::string>(kLines.begin(), kLines.begin() + HelperVoice::kMaxFailures));
    rig.platform.headlessAudio().ClearPieces();
    rig.frontEnd.SpeakText("casa");
    ASSERT_TRUE(rig.WaitUntilSilent());
    EXPECT_FALSE(rig.frontEnd.engineInUse());
    EXPECT_FALSE(rig.platform.headlessAudio().pieces().empty());
  }
}

// Spoken, hung, spoken, hung...: the failures are never three in a row.
TEST(MisbehavingHelper, AHelperThatHangsAfterEveryRestartHandsOverAfterThreeFailures) {
  StubHelper stub("second-hangs");
  EngineRig rig(kEngineIni);
  rig.frontEnd.OpenSpeechLog(rig.data.root + "speech.log");
  Voice(rig).SetHangLimit(milliseconds(300));
  rig.frontEnd.StartSpeech(0, "");
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  for (const std::string& line : kLines) {
    rig.frontEnd.SpeakText(line);
    ASSERT_TRUE(rig.WaitUntilSilent(milliseconds(5000))) << line;
  }
  EXPECT_TRUE(Voice(rig).failed());
  EXPECT_EQ(LogLines(rig, "lost"), (std::vector<std::string>{"Boa tarde.", "Sim.", "Adeus."}));
  EXPECT_EQ(LogLines(rig, "engine"), kLines);
  rig.frontEnd.SpeakText("casa");
  ASSERT_TRUE(rig.WaitUntilSilent());
  EXPECT_FALSE(rig.frontEnd.engineInUse());
}

}  // namespace
}  // namespace zb::test
