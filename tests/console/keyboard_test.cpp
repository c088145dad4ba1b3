// The key queue: extended keys, Alt codes, characters, the waits and the
// line reader.
#include <functional>

#include "console/braille_keys.h"
#include "console_fixture.h"
#include "platform/program_exit.h"

namespace zb::testing {
namespace {

// Feeds keys, text and events to the headless platform and checks the codes that come out of the
// console's key queue. Injected input is there for the next pump, while scripted input arrives
// once the program waits, so the tests of blocking reads use the script. An extended key gives two
// codes, 0 and then its own, and the queue limit and the line reader are tested against that pair.
// The braille tests put a handler in front of the queue, which can claim a key before it becomes a
// code.
constexpr Modifiers kNone{};
constexpr Modifiers kShift{true, false, false, false};
constexpr Modifiers kCtrl{false, true, false, false};
constexpr Modifiers kAlt{false, false, true, false};
constexpr Modifiers kCtrlAlt{false, true, true, false};
constexpr Modifiers kCtrlShift{true, true, false, false};

// The three codes are the second of the pair, after the 0. Key 0x79 has no row because it gives
// codes only with Ctrl; it has its own test.
struct TableRow {
  uint32_t virtualKey;
  int code, ctrlCode, shiftCode;
};

// Every row of the key table: plain, with Ctrl, with Shift.
const TableRow kRows[] = {
    {0x70, 59, 94, 59},   {0x71, 60, 95, 60},   {0x72, 61, 96, 61},   {0x73, 62, 97, 62},
    {0x74, 63, 98, 63},   {0x75, 64, 99, 64},   {0x76, 65, 100, 65},  {0x77, 66, 101, 66},
    {0x78, 67, 102, 67},  {0x7A, 69, 104, 69},  {0x7B, 70, 105, 70},  {0x2D, 82, 255, 254},
    {0x2E, 83, 83, 83},   {0x24, 71, 119, 71},  {0x23, 79, 117, 79},  {0x21, 73, 132, 73},
    {0x22, 81, 118, 81},  {0x26, 72, 113, 72},  {0x28, 80, 114, 80},  {0x25, 75, 115, 75},
    {0x27, 77, 116, 77},
};

// Hands each WaveDone the pump delivers to a test's function.
class CallbackListener : public WaveDoneListener {
 public:
  explicit CallbackListener(std::function<void(uintptr_t, uintptr_t)> call) : call_(std::move(call)) {}
  void WaveBufferDone(uintptr_t device, uintptr_t slot) override { call_(device, slot); }

 private:
  std::function<void(uintptr_t, uintptr_t)> call_;
};

// Counts the calls the pump makes to the message listener.
class CountingMessageListener : public MessageListener {
 public:
  void MessageArrived() override { ++calls; }
  int calls = 0;
};

class KeyboardTest : public ConsoleTest {
 protected:
  // Pumps and reads until the queue is empty, so the result would also hold any codes left from
  // before the call.
  std::vector<int> Press(uint32_t virtualKey, Modifiers mods) {
    platform.InjectKey(virtualKey, mods);
    return DrainKeys();
  }
};

using Codes = std::vector<int>;

TEST_F(KeyboardTest, EveryKeyTableRow) {
  for (const TableRow& row : kRows) {
    EXPECT_EQ(Press(row.virtualKey, kNone), (Codes{0, row.code})) << std::hex << row.virtualKey;
    EXPECT_EQ(Press(row.virtualKey, kCtrl), (Codes{0, row.ctrlCode})) << std::hex << row.virtualKey;
    EXPECT_EQ(Press(row.virtualKey, kShift), (Codes{0, row.shiftCode})) << std::hex << row.virtualKey;
  }
}

// The system keeps this key for itself unless Ctrl is down; then it gives 103, between its
// neighbours' 102 and 104.
TEST_F(KeyboardTest, F10AloneIsTheSystemsKey) {
  EXPECT_EQ(Press(0x79, kNone), Codes{});
  EXPECT_EQ(Press(0x79, kShift), Codes{});
  EXPECT_EQ(Press(0x79, kCtrl), (Codes{0, 103}));
}

// Left and Right give the same codes as without Alt, 75 and 77.
TEST_F(KeyboardTest, AltWithArrowsAndOtherKeys) {
  EXPECT_EQ(Press(vk::Left, kAlt), (Codes{0, 75}));
  EXPECT_EQ(Press(vk::Right, kAlt), (Codes{0, 77}));
  EXPECT_EQ(Press(vk::Up, kAlt), Codes{});  // other Alt keys stay with the system
  EXPECT_EQ(Press(vk::KeyA, kAlt), Codes{});
  EXPECT_EQ(Press(0x73, kAlt), Codes{});  // Alt+F4
}

TEST_F(KeyboardTest, CtrlAltLettersAndDigitsGiveAltCodes) {
  // Indexed by letter, but the codes follow the rows of the keyboard and not the alphabet: Q, W
  // and E are 16, 17 and 18.
  const int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (uint32_t i = 0; i < 26; ++i)
    EXPECT_EQ(Press(vk::KeyA + i, kCtrlAlt), (Codes{0, letters[i]})) << char('A' + i);
  for (uint32_t digit = 1; digit <= 9; ++digit)
    EXPECT_EQ(Press(vk::Key0 + digit, kCtrlAlt), (Codes{0, int(119 + digit)})) << digit;
  // Zero comes after nine, as on the keyboard: 1 to 9 give 120 to 128, so 0 gives 129 and not 119.
  EXPECT_EQ(Press(vk::Key0, kCtrlAlt), (Codes{0, 129}));
  // Ctrl+Alt with a key of the table gives its Ctrl code.
  EXPECT_EQ(Press(vk::Home, kCtrlAlt), (Codes{0, 119}));
}

// Ctrl turns 8 into 127 and 13 into 10, whether the character comes from its own key or from the
// letter, so Ctrl+H equals Ctrl+Backspace. Other letters give their place in the alphabet, as 6
// for F. Accented letters stay single bytes of the Windows code page.
TEST_F(KeyboardTest, CharactersWithCtrl) {
  EXPECT_EQ(Press(vk::Back, kCtrl), Codes{127});
  EXPECT_EQ(Press(vk::KeyA + 7, kCtrl), Codes{127});  // Ctrl+H
  EXPECT_EQ(Press(vk::Return, kCtrl), Codes{10});
  EXPECT_EQ(Press(vk::KeyA + 12, kCtrl), Codes{10});  // Ctrl+M
  EXPECT_EQ(Press(vk::Back, kNone), Codes{8});
  EXPECT_EQ(Press(vk::Return, kNone), Codes{13});
  EXPECT_EQ(Press(vk::Escape, kNone), Codes{27});
  EXPECT_EQ(Press(vk::KeyA + 5, kCtrl), Codes{6});  // Ctrl+F
  platform.InjectText("\xe7\xe3 a");
  EXPECT_EQ(DrainKeys(), (Codes{0xe7, 0xe3, ' ', 'a'}));
}

// The queue holds 64 codes, so 6 of the 70 characters are lost. An extended key goes in whole or
// not at all: a lone 0 would make the next character read as an extended code.
TEST_F(KeyboardTest, AFullQueueDropsKeys) {
  platform.InjectText(std::string(70, 'x'));
  EXPECT_TRUE(console.events().KeyWaiting());
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 64u);
  platform.InjectKey(0x70, kNone);  // F1: no room at all
  console.events().KeyWaiting();
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 64u);

  console.keyboard().ReadKeyCode();
  platform.InjectKey(0x70, kNone);  // one byte free is not enough for two
  platform.InjectKey(vk::KeyA, kCtrlAlt);
  console.events().KeyWaiting();
  // Still 63: neither F1 nor Ctrl+Alt+A left its 0 in the one free place.
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 63u);

  console.keyboard().ReadKeyCode();
  platform.InjectKey(0x70, kNone);  // two free bytes: queued
  console.events().KeyWaiting();
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 64u);
  std::vector<int> codes = DrainKeys();
  EXPECT_EQ(codes.size(), 64u);
  // The pair was added last, behind the 62 characters that remained, so it comes out at the end in
  // the right order.
  EXPECT_EQ(codes[62], 0);
  EXPECT_EQ(codes[63], 59);
}

// Two ways to the same exit: a key handled while KeyWaiting pumps, and an event the loop acts on
// itself.
TEST_F(KeyboardTest, CtrlBreakAndQuitEndTheProgramWith255) {
  platform.InjectKey(vk::Cancel, kCtrl);
  try {
    console.events().KeyWaiting();
    FAIL() << "no exit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  Event quit;
  quit.type = EventType::Quit;
  platform.PostEvent(quit);
  try {
    console.events().PumpMessages();
    FAIL() << "no exit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
}

TEST_F(KeyboardTest, TheCaretShowsOnlyWhileAKeyIsAwaited) {
  Event focus;
  focus.type = EventType::FocusGained;
  platform.PostEvent(focus);
  // Leaves the cursor two cells from the left edge, which gives the caret its x of 2 * 13 = 26.
  Write("ab");
  bool caretDuringWait = false;
  PixelRect caret;
  // ReadKeyCode blocks, so the test can look at the caret only from something the wait itself
  // calls. The scripted WaveDone does that before the scripted "k" ends the wait.
  CallbackListener listener([&](uintptr_t, uintptr_t) {
    caretDuringWait = platform.windowState().caretVisible;
    caret = platform.windowState().caret;
  });
  platform.SetWaveDoneListener(&listener);
  Event done;
  done.type = EventType::WaveDone;
  platform.ScriptEvent(done);
  platform.ScriptText("k");
  EXPECT_EQ(console.keyboard().ReadKeyCode(), 'k');
  EXPECT_TRUE(caretDuringWait);
  EXPECT_FALSE(platform.windowState().caretVisible);
  // Cells of 13 x 28 pixels from the 1024 x 734 work area; ascent 4/5 of 28.
  EXPECT_EQ(caret.x, 2 * 13);
  // Four fifths of 28 is 22 in whole numbers, measured from the top of row 1 at 0.
  EXPECT_EQ(caret.y, 0 * 28 + 22);
  EXPECT_EQ(caret.width, 13);
  EXPECT_EQ(caret.height, 2);
}

// Here the wait ends by an exception and not by a key, so the caret must be taken away on that
// path as well.
TEST_F(KeyboardTest, QuitWhileWaitingRemovesTheCaret) {
  Event focus;
  focus.type = EventType::FocusGained;
  platform.PostEvent(focus);
  Event quit;
  quit.type = EventType::Quit;
  platform.ScriptEvent(quit);
  EXPECT_THROW(console.keyboard().ReadKeyCode(), ProgramExit);
  EXPECT_FALSE(platform.windowState().caretVisible);
}

// A WaveDone goes to the audio output's listener; the message listener (an
// engine catching up) hears of it and of every posted message.
TEST_F(KeyboardTest, WaitsPassWaveDoneAndMessagesToTheirListeners) {
  std::vector<std::pair<uintptr_t, uintptr_t>> calls;
  CallbackListener listener([&](uintptr_t device, uintptr_t slot) { calls.push_back({device, slot}); });
  platform.SetWaveDoneListener(&listener);
  CountingMessageListener messages;
  platform.SetMessageListener(&messages);
  Event done;
  done.type = EventType::WaveDone;
  done.param1 = 7;
  done.param2 = 3;
  platform.PostEvent(done);
  Event message;
  message.type = EventType::Message;
  message.message = 1123;
  platform.PostEvent(message);
  console.events().PumpMessages();
  platform.SetWaveDoneListener(nullptr);
  platform.SetMessageListener(nullptr);
  EXPECT_EQ(calls, (std::vector<std::pair<uintptr_t, uintptr_t>>{{7, 3}}));
  // One call for the WaveDone and one for the posted message.
  EXPECT_EQ(messages.calls, 2);
}

// The key is injected before the sleep but does not cut it short: the clock moves the full 250
// milliseconds, and the key is found in the queue afterwards. Pausing does not open a console that
// nothing has written to.
TEST_F(KeyboardTest, PauseSleepsThenLetsKeysIn) {
  const uint64_t before = platform.clock().Milliseconds();
  platform.InjectText("z");
  console.events().Pause(250);
  EXPECT_EQ(platform.clock().Milliseconds() - before, 250u);
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 1u);
  EXPECT_FALSE(console.window().IsOpen());
}

struct LineCase {
  const char* name;
  // Counts the closing CR LF too, so a capacity of 5 leaves room for three characters.
  int32_t capacity;
  std::string typed;     // ScriptText, before the final Enter
  std::string expected;  // what the buffer receives
  std::string row;       // the echo on row 1
};

TEST_F(KeyboardTest, ReadTextLine) {
  // In the backspace row "ab" loses its b, gains a c, then loses both; the third backspace finds
  // an empty line and does nothing. Small capacities cut the line end itself: 1 leaves only the CR
  // and 0 leaves nothing. Of the 126 characters kept, row 1 can show just the first 80.
  const LineCase cases[] = {
      {"plain", 128, "abc", "abc\r\n", "abc"},
      {"backspace", 128, "ab\bc\b\b\bd", "d\r\n", "d"},
      {"capacity 128 keeps 126", 128, std::string(130, 'x'),
       std::string(126, 'x') + "\r\n", std::string(80, 'x')},
      {"capacity 5", 5, "abcdef", "abc\r\n", "abc"},
      {"capacity 2", 2, "ab", "\r\n", ""},
      {"capacity 1", 1, "ab", "\r", ""},
      {"capacity 0", 0, "ab", "", ""},
      {"control bytes ignored", 16, std::string("a\x01\x1b\tb", 5), "ab\r\n", "ab"},
  };
  for (const LineCase& c : cases) {
    // A new platform and console for each case, so the echo starts on an empty row 1 and no key is
    // left over from the case before.
    HeadlessPlatform local;
    Console lineConsole(local, configuration);
    local.ScriptText(c.typed + "\r");
    char buffer[200];
    // The filler shows where writing stopped. It also shows that no terminating zero is added, so
    // the text has to be taken by the returned count.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const int32_t count = lineConsole.screen().ReadTextLine(buffer, c.capacity);
    EXPECT_EQ(std::string(buffer, count), c.expected) << c.name;
    EXPECT_EQ(buffer[count], '#') << c.name;  // nothing written beyond
    std::string row;
    for (int32_t column = 1; column <= 80; ++column)
      row += char(lineConsole.screen().ScreenCharAt(1, column));
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), c.row) << c.name;
    EXPECT_EQ(lineConsole.screen().CursorColumn(), 1) << c.name;  // the echoed CR LF
  }
}

// The line reader does not know about pairs: it drops the 0 like other control bytes and takes 59
// as the character ";".
TEST_F(KeyboardTest, ReadTextLineTakesTheCodeAfterAnExtendedKeysZero) {
  platform.ScriptText("a");
  platform.ScriptKey(0x70);  // F1: 0, 59 (';')
  platform.ScriptKey(vk::Return);
  char buffer[16];
  const int32_t count = console.screen().ReadTextLine(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, count), "a;\r\n");
}

// A stand-in for the braille keyboard: F and J are its chord keys.
class FakeBraille : public BrailleKeys {
 public:
  explicit FakeBraille(Console& console) : console_(console) {}
  // True claims the key, so it puts no code in the queue.
  bool BrailleKeyDown(uint8_t key) override {
    downs.push_back(key);
    return key == 'F' || key == 'J';
  }
  bool BrailleKeyUp(uint8_t key) override {
    ups.push_back(key);
    return true;
  }
  // The handler itself has to store the mode. Otherwise the keyboard would keep the old one, and
  // the next-mode key would have nothing to count on from.
  void SetBrailleMode(int32_t mode) override {
    modes.push_back(mode);
    console_.keyboard().StoreBrailleMode(mode);
  }
  std::vector<uint8_t> downs, ups;
  std::vector<int32_t> modes;

 private:
  Console& console_;
};

TEST_F(KeyboardTest, BrailleModeHandsKeysToTheBrailleHandlers) {
  FakeBraille braille(console);
  // Set before the first write, because opening the console announces the configured mode to the
  // handlers.
  console.keyboard().SetBrailleKeys(&braille);
  Configure("[BRAILLE]\nMODO=1\n");
  Write("x");
  EXPECT_EQ(braille.modes, (std::vector<int32_t>{1}));  // announced when the window opens
  // The handler claims the key when it goes down, so F gives no code; its release is passed on as
  // well, which the next check sees.
  EXPECT_EQ(Press(vk::KeyA + 5, kNone), Codes{});        // F: a chord key
  EXPECT_EQ(braille.ups, (std::vector<uint8_t>{'F'}));
  platform.InjectText("a 1");  // letters and blanks come only from chords
  EXPECT_EQ(DrainKeys(), Codes{'1'});
  EXPECT_EQ(Press(vk::KeyA + 5, kCtrl), Codes{6});  // Ctrl+F types as usual
  EXPECT_EQ(Press(0x7A, kCtrlAlt), Codes{});         // Ctrl+Alt+F11: next mode
  EXPECT_EQ(Press(0x7B, kCtrlAlt), Codes{});         // Ctrl+Alt+F12: off
  EXPECT_EQ(Press(0x7A, kCtrlShift), Codes{});       // Ctrl+Shift+F11: on again
  EXPECT_EQ(Press(0x7A, kCtrlShift), Codes{});
  EXPECT_EQ(Press(0x7B, kCtrlShift), Codes{});       // Ctrl+Shift+F12: off
  // The 1 comes from the configuration. The Ctrl+Alt keys then give 2 and 0, and the Ctrl+Shift
  // keys 1, 2 and 0. Starting again from 1 shows that the stored 0 was counted on from.
  EXPECT_EQ(braille.modes, (std::vector<int32_t>{1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(Press(0x7A, kCtrl), (Codes{0, 104}));    // Ctrl alone keeps its codes
  EXPECT_EQ(Press(0x7B, kShift), (Codes{0, 70}));
  // With the mode back at 0 letters are typed directly again, unlike the "a" dropped above.
  platform.InjectText("a");
  EXPECT_EQ(DrainKeys(), Codes{'a'});
}

// Mode 2 filters nothing while no handler is set, since without chords there would be no way to
// type letters or blanks. The next-mode key still works, and its wrap skips 0, which is left to
// the off key.
TEST_F(KeyboardTest, WithoutBrailleHandlersTheModeIsOnlyStored) {
  Configure("[BRAILLE]\nMODO=2\n");
  Write("x");
  EXPECT_EQ(console.keyboard().brailleMode(), 2);
  platform.InjectText("a ");
  EXPECT_EQ(DrainKeys(), (Codes{'a', ' '}));
  EXPECT_EQ(Press(0x7A, kCtrlAlt), Codes{});  // 3 becomes 1
  EXPECT_EQ(console.keyboard().brailleMode(), 1);
}

}  // namespace
}  // namespace zb::testing
