// What the braille display shows of the console (the cursor row, the line
// editor's line, the review row), how its window pans, and what its routing
// and line keys do, with a display that records what it was given.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/braille_view.h"
#include "console/screen_review.h"
#include "platform/braille_display.h"
#include "speech/screen_review_speech.h"
#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

class RecordingDisplay final : public BrailleDisplay {
 public:
  void Connect() override { ++connects; }
  int32_t Poll() override { return cells; }
  void Show(std::string_view cp1252, int32_t cursor) override {
    shows.emplace_back(std::string(cp1252), cursor);
  }
  // The last text shown, trailing blanks removed, and its cursor.
  std::pair<std::string, int32_t> Last() const {
    if (shows.empty()) return {"<nothing>", -2};
    std::string text = shows.back().first;
    text.erase(text.find_last_not_of(' ') + 1);
    return {text, shows.back().second};
  }

  int32_t cells = 40;
  int connects = 0;
  std::vector<std::pair<std::string, int32_t>> shows;
};

Event BrailleKey(BrailleCommand command, uintptr_t cell = 0) {
  Event event;
  event.type = EventType::BrailleKey;
  event.param1 = static_cast<uintptr_t>(command);
  event.param2 = cell;
  return event;
}

struct BrailleRig : SpeechRig {
  BrailleRig() {
    console.keyboard().SetBrailleDisplay(&display);
    frontEnd.StartSpeech(3, "");
  }
  ~BrailleRig() { console.keyboard().SetBrailleDisplay(nullptr); }
  RecordingDisplay display;
};

const char* const kPrompt = "Quantos alqueires vossa mercê quer comprar? ";

TEST(BrailleView, ShowsTheCursorRowAndFollowsItsChanges) {
  BrailleRig rig;
  EXPECT_EQ(rig.display.connects, 1);  // speech start takes the display
  rig.console.screen().WriteText(Cp("Olá, barão"));
  rig.console.events().PumpMessages();
  EXPECT_EQ(rig.display.Last(), (std::pair<std::string, int32_t>{Cp("Olá, barão"), 10}));
  const size_t shown = rig.display.shows.size();
  rig.console.events().PumpMessages();  // nothing changed: nothing sent
  EXPECT_EQ(rig.display.shows.size(), shown);
  rig.console.screen().WriteText("\r\nsegunda");
  rig.console.events().PumpMessages();
  EXPECT_EQ(rig.display.Last(), (std::pair<std::string, int32_t>{"segunda", 7}));
}

struct PanCase {
  int32_t cells;
  const char* typed;
  std::string shown;  // trailing blanks removed
  int32_t cursor;
};

class BrailleEditorPan : public ::testing::TestWithParam<PanCase> {};

// The editor's line is the prompt and the whole answer; the window moves by
// whole widths to keep the cursor in it.
TEST_P(BrailleEditorPan, KeepsTheCursorInView) {
  const PanCase& c = GetParam();
  BrailleRig rig;
  rig.display.cells = c.cells;
  rig.console.screen().WriteText(Cp(kPrompt));
  rig.platform.ScriptText(c.typed);
  rig.platform.ScriptKey(vk::Return);
  rig.display.shows.clear();
  std::string text;
  rig.editor.ReadLineSpoken(text);
  // The last line shown went out while Enter was awaited.
  if (c.cells == 0) {
    EXPECT_TRUE(rig.display.shows.empty());
    return;
  }
  ASSERT_FALSE(rig.display.shows.empty());
  auto it = rig.display.shows.end() - 1;
  std::string shown = it->first;
  EXPECT_EQ(shown.size(), static_cast<size_t>(c.cells));
  shown.erase(shown.find_last_not_of(' ') + 1);
  EXPECT_EQ(shown, Cp(c.shown.c_str()));
  EXPECT_EQ(it->second, c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, BrailleEditorPan,
    ::testing::Values(PanCase{40, "12", "ar? 12", 6},
                      PanCase{80, "12", "Quantos alqueires vossa mercê quer comprar? 12", 46},
                      PanCase{400, "12", "Quantos alqueires vossa mercê quer comprar? 12", 46},
                      PanCase{20, "", "ar?", 4},
                      PanCase{0, "12", "", -1}));

// A routing key moves the editor's cursor to that cell's character: typing
// then inserts there.
TEST(BrailleView, RoutingMovesTheEditorsCursor) {
  BrailleRig rig;
  rig.display.cells = 80;
  rig.console.screen().WriteText(Cp(kPrompt));
  rig.platform.ScriptText("1234");
  rig.platform.ScriptEvent(BrailleKey(BrailleCommand::kRoute, 45));  // over the "2"
  rig.platform.ScriptText("x");
  rig.platform.ScriptEvent(BrailleKey(BrailleCommand::kRoute, 10));  // over the prompt: nothing
  rig.platform.ScriptText("y");
  rig.platform.ScriptEvent(BrailleKey(BrailleCommand::kRoute, 79));  // past the answer: its end
  rig.platform.ScriptText("z");
  rig.platform.ScriptKey(vk::Return);
  std::string text;
  rig.editor.ReadLineSpoken(text);
  EXPECT_EQ(text, "1xy234z");
}

// In review the display shows the review row with the review column; the
// line keys move a row as Up and Down do, routing moves the column.
TEST(BrailleView, ReviewRowFollowsTheLineKeysAndRouting) {
  BrailleRig rig;
  FrontEndReviewSpeech speech(rig.frontEnd, rig.sounds);
  ScreenReviewMode review(rig.console.screen(), rig.console.keyboard(), rig.console.window(),
                          rig.console.events(), speech);
  rig.console.screen().WriteText("VALDORIM\r\n\r\nprimeira\r\nsegunda\r\n");
  Modifiers ctrl;
  ctrl.ctrl = true;
  rig.platform.ScriptKey(vk::Prior, ctrl);  // to the first letter: the title
  rig.platform.ScriptEvent(BrailleKey(BrailleCommand::kLineDown));
  rig.platform.ScriptEvent(BrailleKey(BrailleCommand::kLineDown));
  rig.platform.ScriptEvent(BrailleKey(BrailleCommand::kRoute, 5));
  rig.platform.ScriptEvent(BrailleKey(BrailleCommand::kLineUp));
  rig.platform.ScriptKey(vk::Escape);
  review.ScreenReview();
  // The display follows the review position (also while a row is read);
  // these states come in this order.
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"VALDORIM", 0}, {"primeira", 0}, {"primeira", 5}};
  size_t next = 0;
  for (auto show : rig.display.shows) {
    show.first.erase(show.first.find_last_not_of(' ') + 1);
    if (next < expected.size() && show == expected[next]) ++next;
  }
  EXPECT_EQ(next, expected.size());
  EXPECT_EQ(review.row(), 2);  // the line up key after the two line downs
}

// Keys from a display while nothing has the focus, and cells beyond the
// display, change nothing; a display that comes back is shown again.
TEST(BrailleView, StrayKeysAndADisplayThatComesBack) {
  BrailleRig rig;
  rig.console.screen().WriteText("linha");
  rig.platform.PostEvent(BrailleKey(BrailleCommand::kRoute, 3));
  rig.platform.PostEvent(BrailleKey(BrailleCommand::kLineDown));
  rig.platform.PostEvent(BrailleKey(BrailleCommand::kRoute, 100000));
  EXPECT_FALSE(rig.console.events().KeyWaiting());
  const size_t shown = rig.display.shows.size();
  rig.display.cells = 0;  // lost
  rig.console.events().PumpMessages();
  rig.display.cells = 40;
  rig.platform.PostEvent(BrailleKey(BrailleCommand::kDisplayChanged));
  rig.console.events().PumpMessages();
  EXPECT_EQ(rig.display.shows.size(), shown + 1);
  EXPECT_EQ(rig.display.Last().first, "linha");
}

}  // namespace
}  // namespace zb::test
