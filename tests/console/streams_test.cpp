// The console's text streams: output shown at once, input read as typed.
#include <istream>
#include <ostream>

#include "console_fixture.h"
#include "platform/program_exit.h"

namespace zb::testing {
namespace {

// Covers the streams returned by out() and in(): output appears on the screen as soon as its
// statement ends, without a newline or flush, and input comes from typed keys. Flushing also
// handles pending events, so an exit can arise during output; it is held back until the program
// next waits for a key.
TEST_F(ConsoleTest, OutputStatementsAreShownAtOnce) {
  console.screen().out() << Utf8ToCp1252("A população é de ") << 100 << ".\r\n";
  EXPECT_EQ(Row(1), Utf8ToCp1252("A população é de 100."));
  EXPECT_EQ(console.screen().CursorRow(), 2);
  console.screen().out() << "sem fim de linha";
  EXPECT_EQ(Row(2), "sem fim de linha");
}

TEST_F(ConsoleTest, OutputLongerThanTheBufferIsWrittenWhole) {
  const std::string text(300, 'w');
  console.screen().out() << text;
  EXPECT_EQ(Row(1), std::string(80, 'w'));
  // 300 characters are three full rows and 60 more.
  EXPECT_EQ(Row(4), std::string(60, 'w'));
}

TEST_F(ConsoleTest, OutputFlushLetsTypedKeysIn) {
  platform.InjectText("k");
  console.screen().out() << "x";
  EXPECT_EQ(console.keyboard().QueuedKeyCount(), 1u);
}

TEST_F(ConsoleTest, AnExitDuringAnOutputFlushIsThrownByTheNextWait) {
  platform.InjectKey(vk::Cancel, Modifiers{false, true, false, false});
  console.screen().out() << "x";  // must not end the process from inside the stream
  EXPECT_EQ(Row(1), "x");
  try {
    console.events().KeyWaiting();
    FAIL() << "no exit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
}

TEST_F(ConsoleTest, ClosingDuringAnOutputFlushDoesNotReopenTheWindow) {
  Event close;
  close.type = EventType::CloseRequest;
  console.screen().out() << "a";
  ShowWindow();
  platform.PostEvent(close);
  // The close request is handled during this output; the next one must not create a second window.
  console.screen().out() << "b";
  console.screen().out() << "c";
  EXPECT_FALSE(console.window().IsOpen());
  EXPECT_EQ(platform.windowState().creates, 1);
  EXPECT_THROW(console.keyboard().ReadKeyCode(), ProgramExit);
}

TEST_F(ConsoleTest, InputReadsTypedLines) {
  platform.ScriptText("42\r");
  platform.ScriptText("sim\r");
  int number = 0;
  console.screen().in() >> number;
  EXPECT_EQ(number, 42);
  std::string rest, answer;
  std::getline(console.screen().in(), rest);
  // Enter arrives as CR LF. Reading the number stops at the CR, and getline drops only the LF.
  EXPECT_EQ(rest, "\r");
  std::getline(console.screen().in(), answer);
  EXPECT_EQ(answer, "sim\r");
  EXPECT_EQ(Row(1), "42");
  EXPECT_EQ(Row(2), "sim");
}

TEST_F(ConsoleTest, AnExitWhileReadingInputPropagates) {
  Event quit;
  quit.type = EventType::Quit;
  platform.ScriptEvent(quit);
  int number = 0;
  // Standard streams normally catch exceptions from their buffer and only set badbit, so this one
  // has to be let through.
  EXPECT_THROW(console.screen().in() >> number, ProgramExit);
}

}  // namespace
}  // namespace zb::testing
