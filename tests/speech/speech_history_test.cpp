// The speech history: what it keeps, and Alt+Up, Alt+Down and Alt+Insert
// through the console's key handler on the headless rig, read back from the
// speech log.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "console/braille_keyboard.h"
#include "speech/speech_history.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

using Lines = std::vector<std::string>;

Modifiers AltHeld() {
  Modifiers mods;
  mods.alt = true;
  return mods;
}

// --- What is kept ---

TEST(SpeechHistoryStore, StepsBetweenTheEndsAndStaysAtThem) {
  SpeechHistory history;
  EXPECT_FALSE(history.StepBack());  // nothing kept
  history.Add("um");
  history.Add("dois");
  history.Add("três");
  EXPECT_FALSE(history.StepForward());  // not browsing: no newer text
  ASSERT_TRUE(history.StepBack());
  EXPECT_EQ(history.current(), "três");
  // Positions count back from the newest: 1 is the newest text, here 3 the oldest.
  EXPECT_EQ(history.position(), 1u);
  ASSERT_TRUE(history.StepBack());
  ASSERT_TRUE(history.StepBack());
  EXPECT_EQ(history.current(), "um");
  EXPECT_EQ(history.position(), 3u);
  // A step past an end fails and leaves the current text as it was.
  EXPECT_FALSE(history.StepBack());
  EXPECT_EQ(history.current(), "um");
  ASSERT_TRUE(history.StepForward());
  ASSERT_TRUE(history.StepForward());
  EXPECT_FALSE(history.StepForward());
  EXPECT_EQ(history.current(), "três");
  // Leave ends the browsing, so the next StepBack begins at the newest text again and finds the
  // one just added.
  history.Leave();
  history.Add("quatro");
  ASSERT_TRUE(history.StepBack());
  EXPECT_EQ(history.current(), "quatro");
}

TEST(SpeechHistoryStore, KeepsTheNewestWithinItsBounds) {
  SpeechHistory history;
  for (int i = 0; i < 2000; ++i) history.Add("texto " + std::to_string(i));
  EXPECT_EQ(history.size(), SpeechHistory::kMaxTexts);
  EXPECT_EQ(history.current(), "texto 1999");

  const std::string huge(SpeechHistory::kMaxTextBytes * 3, 'a');
  // Now the byte limit decides, not the count. Each text is cut to kMaxTextBytes, and the long
  // ones push out the short ones until kMaxBytes / kMaxTextBytes are left. That quotient has to
  // stay at or below 20 for these adds to fill the history.
  for (int i = 0; i < 20; ++i) history.Add(huge);
  EXPECT_LE(history.bytes(), SpeechHistory::kMaxBytes);
  EXPECT_EQ(history.current().size(), SpeechHistory::kMaxTextBytes);
  EXPECT_EQ(history.size(), SpeechHistory::kMaxBytes / SpeechHistory::kMaxTextBytes);
}

TEST(SpeechHistoryStore, ABrowsedTextThatIsDroppedLeavesTheOldestKept) {
  SpeechHistory history;
  for (int i = 0; i < 10; ++i) history.Add(std::to_string(i));
  while (history.StepBack()) {
  }
  EXPECT_EQ(history.current(), "0");
  // Adds kMaxTexts texts, just enough to push out "0" to "9". The browsed text goes with them, and
  // the position moves to the oldest one kept, "10".
  for (int i = 10; i < 10 + static_cast<int>(SpeechHistory::kMaxTexts); ++i)
    history.Add(std::to_string(i));
  EXPECT_EQ(history.current(), "10");
  EXPECT_EQ(history.position(), SpeechHistory::kMaxTexts);
}

// --- The keys ---

struct HistoryRig : SpeechRig {
  // Speaks three texts, so position 1 is "terceiro" and 3 is "primeiro", then marks the end of the
  // log.
  HistoryRig() {
    frontEnd.StartSpeech(3, "");
    for (const char* text : {"primeiro", "segundo", "terceiro"}) frontEnd.SpeakText(text);
    logged = LogLines().size();
  }
  // The log has to be at least `logged` lines long, or the range would start past its end.
  Lines NewLogLines() const {
    Lines all = LogLines();
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(logged), all.end());
  }
  // Only the lines naming what was said again and the beeps.
  Lines SaidAgain() const {
    Lines said;
    for (const std::string& line : NewLogLines()) {
      if (line.rfind("history ", 0) == 0 || line.rfind("speak ", 0) == 0 || line == "beep ")
        said.push_back(line);
    }
    return said;
  }
  // A scripted key is held back until the program waits for one; InjectKey, used further down,
  // puts it in at once.
  void AltKey(uint32_t key) { platform.ScriptKey(key, AltHeld()); }
  size_t logged = 0;
};

TEST(SpeechHistoryKeys, StepThroughTheTextsAtAKeyWaitAndBeepPastTheEnds) {
  HistoryRig rig;
  rig.AltKey(vk::Down);  // not browsing: nothing newer
  rig.AltKey(vk::Up);
  rig.AltKey(vk::Up);
  rig.AltKey(vk::Up);
  rig.AltKey(vk::Up);  // past the oldest
  rig.AltKey(vk::Down);
  rig.platform.ScriptKey(vk::Return);
  // One call takes the six Alt keys and Enter: the Alt keys are answered inside the wait. The
  // first Down beeps, three Ups reach position 3, the fourth beeps and stays there, and the last
  // Down goes to 2.
  EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 13);  // the program sees only Enter
  EXPECT_EQ(rig.SaidAgain(), (Lines{"beep ", "history 1", "speak terceiro", "history 2",
                                    "speak segundo", "history 3", "speak primeiro", "beep ",
                                    "history 2", "speak segundo"}));
  EXPECT_EQ(rig.frontEnd.history().size(), 3u);  // nothing said again was added
  EXPECT_FALSE(rig.console.events().KeyWaiting());
}

TEST(SpeechHistoryKeys, AnyOtherKeyLeavesTheHistory) {
  HistoryRig rig;
  rig.AltKey(vk::Up);
  rig.AltKey(vk::Up);
  rig.platform.ScriptKey(vk::Left);
  rig.console.keyboard().ReadKeyCode();  // the extended key's two codes
  rig.console.keyboard().ReadKeyCode();
  // Left ended the browsing, so this starts at 1 again; had it gone on, it would say "history 3".
  rig.AltKey(vk::Up);
  rig.platform.ScriptText("x");
  EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 'x');
  EXPECT_EQ(rig.SaidAgain(), (Lines{"history 1", "speak terceiro", "history 2", "speak segundo",
                                    "history 1", "speak terceiro"}));
}

TEST(SpeechHistoryKeys, ModifierKeysAloneDoNotLeaveTheHistory) {
  HistoryRig rig;
  rig.AltKey(vk::Up);
  // On a real keyboard Alt goes down by itself before the arrow. If that counted as another key,
  // the second Alt+Up would say "history 1" again.
  Event altDown;
  altDown.type = EventType::SysKeyDown;
  altDown.key = vk::Menu;
  rig.platform.ScriptEvent(altDown);
  rig.AltKey(vk::Up);
  rig.platform.ScriptText("x");
  rig.console.keyboard().ReadKeyCode();
  EXPECT_EQ(rig.SaidAgain(), (Lines{"history 1", "speak terceiro", "history 2", "speak segundo"}));
}

TEST(SpeechHistoryKeys, AltInsertCopiesTheTextAtThePosition) {
  HistoryRig rig;
  rig.AltKey(vk::Insert);  // not browsing: the newest
  // Ends the wait: ReadKeyCode does not return for a history key.
  rig.platform.ScriptText("x");
  rig.console.keyboard().ReadKeyCode();
  EXPECT_EQ(rig.platform.clipboardText(), "terceiro");
  rig.AltKey(vk::Up);
  rig.AltKey(vk::Up);
  // The two steps before this count from the newest, "terceiro" and then "segundo", and the copy
  // takes the text they stopped at.
  rig.AltKey(vk::Insert);
  rig.platform.ScriptText("x");
  EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 'x');
  EXPECT_EQ(rig.platform.clipboardText(), "segundo");
}

TEST(SpeechHistoryKeys, WithNothingSaidTheKeysBeep) {
  SpeechRig rig;
  rig.frontEnd.StartSpeech(3, "");
  for (uint32_t key : {vk::Up, vk::Down, vk::Insert}) rig.platform.ScriptKey(key, AltHeld());
  rig.platform.ScriptText("x");
  rig.console.keyboard().ReadKeyCode();
  EXPECT_EQ(rig.LogLines(), (Lines{"beep ", "beep ", "beep "}));
  EXPECT_EQ(rig.platform.clipboardText(), "");
}

// A key pressed while a text is spoken stops it; what the key asked for
// is said once the text has stopped, and the program goes on.
TEST(SpeechHistoryKeys, AKeyDuringSpeechStopsItAndTheTextIsSaidAfter) {
  HistoryRig rig;
  rig.platform.InjectKey(vk::Up, AltHeld());  // taken at the text's first look for keys
  rig.frontEnd.SpeakText(Cp("um, dois, três."));
  // The key is seen after "um", so the comma and the rest are dropped. The text was already in the
  // history, so position 1 is the very text that was stopped, and it is said again from its start.
  EXPECT_EQ(rig.NewLogLines(), (Lines{"speak um, dois, três.", "voice um", "history 1",
                                      "speak um, dois, três.", "voice um", "char 44 ,",
                                      "voice  dois", "char 44 ,", "voice  três", "char 46 ."}));
  EXPECT_EQ(rig.frontEnd.history().size(), 4u);
}

TEST(SpeechHistoryKeys, ThePressedKeyStopsTheRepeatInProgress) {
  HistoryRig rig;
  rig.frontEnd.SpeakText("um, dois, três, quatro, cinco, seis, sete, oito, nove, dez");
  // Moves the mark past the first, complete speaking, whose "voice  dez" would spoil the count
  // below.
  rig.logged = rig.LogLines().size();
  rig.AltKey(vk::Up);
  rig.AltKey(vk::Up);
  rig.platform.ScriptText("x");
  rig.console.keyboard().ReadKeyCode();
  const Lines lines = rig.NewLogLines();
  // The first repeat is cut by the second key: it never reaches "dez".
  const auto second = std::find(lines.begin(), lines.end(), "history 2");
  ASSERT_NE(second, lines.end());
  EXPECT_EQ(std::count(lines.begin(), second, "voice  dez"), 0);
  // The long text is the newest, so "terceiro" has moved to position 2.
  EXPECT_EQ(*(second + 1), "speak terceiro");
}

TEST(SpeechHistoryKeys, TenThousandPressesEndAtTheOldestText) {
  HistoryRig rig;
  for (int i = 0; i < 10000; ++i) rig.AltKey(vk::Up);
  rig.platform.ScriptText("x");
  // A single call answers all the presses: three step back and 9997 beep.
  EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 'x');
  const Lines said = rig.SaidAgain();
  EXPECT_EQ(said.back(), "beep ");
  EXPECT_EQ(std::count(said.begin(), said.end(), "beep "), 10000 - 3);
  Lines steps;
  std::copy_if(said.begin(), said.end(), std::back_inserter(steps),
               [](const std::string& line) { return line.rfind("history ", 0) == 0; });
  EXPECT_EQ(steps, (Lines{"history 1", "history 2", "history 3"}));
}

TEST(SpeechHistoryKeys, EngineModeRepeatsThroughTheEngine) {
  HistoryRig rig;
  FakeSpeechEngine engine;
  rig.frontEnd.SetEngine(&engine);
  rig.data.WriteSystemIni("[TRADUTOR]\r\nSAPI=S\r\n[SERVFALA]\r\nTIPOSAPI=4\r\n");
  // The rig already started speech without an engine; starting again takes up the new settings.
  rig.frontEnd.StartSpeech(3, "");
  ASSERT_TRUE(rig.frontEnd.engineInUse());
  rig.AltKey(vk::Up);
  rig.platform.ScriptText("x");
  rig.console.keyboard().ReadKeyCode();
  // The rig's three texts were spoken before the engine was set, so it gets just the repeat.
  EXPECT_EQ(engine.spoken, (std::vector<std::string>{"terceiro"}));
}

// In braille typing mode F D S J K L are chord keys; Alt+Up is not one.
TEST(SpeechHistoryKeys, WorkInBrailleTypingMode) {
  HistoryRig rig;
  BrailleKeyboard braille(rig.platform, rig.console.keyboard(), rig.console.events());
  rig.console.keyboard().SetBrailleKeys(&braille);
  rig.console.keyboard().SetBrailleMode(1);
  rig.AltKey(vk::Up);
  rig.platform.ScriptKey(vk::Return);
  EXPECT_EQ(rig.console.keyboard().ReadKeyCode(), 13);
  EXPECT_EQ(rig.SaidAgain(), (Lines{"history 1", "speak terceiro"}));
  // `braille` is destroyed before the rig, so the keyboard must let go of its pointer first.
  rig.console.keyboard().SetBrailleKeys(nullptr);
}

// Ctrl+F4 waits for its digit: history keys between them are answered and
// the digit still changes the speed.
TEST(SpeechHistoryKeys, KeysInsideASpeedChangeLeaveItWhole) {
  HistoryRig rig;
  Modifiers ctrl;
  ctrl.ctrl = true;
  // F1 + 3 is the key code of F4. The keys then part like this: Alt+Up is answered, "4" is taken
  // as the speed, "7" goes into the line and Enter ends it.
  rig.platform.ScriptKey(vk::F1 + 3, ctrl);
  rig.AltKey(vk::Up);
  rig.platform.ScriptText("4");
  rig.platform.ScriptText("7");
  rig.platform.ScriptKey(vk::Return);
  std::string text;
  rig.editor.ReadLineSpoken(text);
  EXPECT_EQ(text, "7");
  EXPECT_EQ(rig.frontEnd.speed(), 4);
  const Lines said = rig.SaidAgain();
  EXPECT_NE(std::find(said.begin(), said.end(), "history 1"), said.end());
}

}  // namespace
}  // namespace zb::test
