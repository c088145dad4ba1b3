// The short sounds: click, beep, character sounds, dial tones, pauses, and
// the speech log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "speech/speech_log.h"
#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

using Lines = std::vector<std::string>;

TEST(Click, NoiseDrawnOnceAtStartUp) {
  SpeechRig rig;
  RandomGenerator replay;
  for (int i = 0; i < 65; ++i) replay.NextRandom(60);
  // Equal seeds after the same number of draws show that start-up takes exactly 65 numbers; one
  // more or less would shift every later random value of the program.
  EXPECT_EQ(rig.random.RandomSeed(), replay.RandomSeed());  // 65 draws, no more

  const auto& image = rig.frontEnd.clickImage();
  // Draws of 0 to 59 on top of 128 give 128 to 187. The bytes after these 64 stay at 128, the
  // silent level of unsigned 8-bit sound.
  for (size_t i = 44; i < 44 + 64; ++i) {
    EXPECT_GE(image[i], 128);
    EXPECT_LE(image[i], 187);
  }
  for (size_t i = 44 + 64; i < image.size(); ++i) EXPECT_EQ(image[i], 128) << i;
}

TEST(Click, PlaysTheSameImageWithoutPeriodCutting) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  // Period cutting is switched on to show that Click leaves it out: the piece keeps its full 256
  // bytes, and the caller's option is back afterwards.
  rig.waveOut.SetPlaybackOptions({.cutPeriods = true});
  rig.frontEnd.Click();
  rig.frontEnd.Click();
  EXPECT_EQ(rig.Played(), (Lines{"<click>", "<click>"}));
  EXPECT_EQ(rig.platform.headlessAudio().pieces()[0].bytes.size(), 256u);
  EXPECT_TRUE(rig.waveOut.playbackOptions().cutPeriods);
}

TEST(Beep, DiscardsWaitingKeysThenPlaysTheTone) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  rig.platform.InjectText("abc");
  rig.frontEnd.Beep();
  EXPECT_FALSE(rig.console.events().KeyWaiting());
  ASSERT_EQ(rig.Played(), (Lines{"<beep>"}));
  const auto& bytes = rig.platform.headlessAudio().pieces()[0].bytes;
  // Three samples pin the tone down: 128 is the resting level, and 64 lies below it.
  EXPECT_EQ(bytes[8], 128);
  EXPECT_EQ(bytes[12], 64);
  EXPECT_EQ(bytes[511], 128);
}

TEST(ReadKeySpoken, ReturnsTheKeyAndPlaysItsSound) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  rig.platform.ScriptText(Cp("ç"));
  rig.platform.ScriptKey(vk::F1);
  EXPECT_EQ(rig.frontEnd.ReadKeySpoken(), 231);
  EXPECT_EQ(rig.frontEnd.ReadKeySpoken(), 0);  // an extended key's first code
  // ReadKeySpoken takes one code per call, so a caller that gets 0 must fetch the second code
  // itself.
  EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 59);  // its second code stays queued
  // The queued second code keeps the "_0" sound from starting.
  EXPECT_EQ(rig.Played(), (Lines{"[_231]"}));
  EXPECT_EQ(rig.LogLines(), (Lines{"char 231 ç", "char 0"}));
}

TEST(PlayDialTones, DigitsStarAndHashWithGapsAndCommaWaits) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  rig.waveOut.SetPlaybackOptions({.fastPlayback = true});
  uint64_t start = rig.ElapsedMs();
  // The star is played from "dtmf_X", while "a" and the blank are skipped and take no time. Four
  // tones at 100 ms and one comma at 1000 ms make 1400 ms.
  rig.frontEnd.PlayDialTones("1*,#a 9");
  EXPECT_EQ(rig.Played(), (Lines{"[dtmf_1]", "[dtmf_X]", "[dtmf_#]", "[dtmf_9]"}));
  for (const PlayedPiece& piece : rig.platform.headlessAudio().pieces()) {
    EXPECT_EQ(piece.format.sampleRate, 11025u);  // not sped up
  }
  EXPECT_EQ(rig.ElapsedMs() - start, 4 * 100u + 1000u);
  EXPECT_TRUE(rig.waveOut.playbackOptions().fastPlayback);
}

TEST(PauseUnlessKey, WholeStepsOfFiftyMsUnlessAKeyWaits) {
  struct Case {
    uint32_t ms;
    bool keyWaiting;
    uint64_t waited;
  };
  // The time is rounded down to steps of 50 ms: 120 gives two steps, 49 none. A key already
  // waiting cancels even the first step.
  for (const Case& c : {Case{120, false, 100}, Case{49, false, 0}, Case{250, false, 250},
                        Case{1000, true, 0}}) {
    SpeechRig rig;
    if (c.keyWaiting) rig.platform.InjectText("x");
    uint64_t start = rig.ElapsedMs();
    rig.frontEnd.PauseUnlessKey(c.ms);
    EXPECT_EQ(rig.ElapsedMs() - start, c.waited) << c.ms;
  }
}

TEST(SpeechLog, OneLinePerSoundInUtf8) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  rig.frontEnd.SpellText(Cp("é\r"));
  rig.frontEnd.PlaySoundName("_DEL");
  // The carriage return is escaped as \x0d in the spelled text, so it cannot break the log line;
  // its own line gives only the code.
  EXPECT_EQ(rig.LogLines(), (Lines{"spell é\\x0d", "char 233 é", "char 13", "sound _DEL"}));
  EXPECT_EQ(rig.Played(), (Lines{"[_233]", "[_13]", "[_DEL]"}));
}

TEST(SpeechLog, OffWhenTheFileCannotBeOpened) {
  // The constructor must survive the failed opening, since speech has to work without a log.
  SpeechLog log("/nonexistent-folder/speech.log");
  EXPECT_FALSE(log.IsOpen());
  log.Line("speak", "nada");  // harmless
}

}  // namespace
}  // namespace zb::test
