/*
 * Checks the headless platform's scripted input, recorded sound, window and clipboard state, and
 * settable clock. Scripted keys and text are held as steps: WaitEvent moves one step to the event
 * queue when that queue is empty, and PollEvent takes its events one by one, updating the modifier
 * state as it goes. Injected text and finished sound slots enter the queue directly, so a wait
 * returns for them without using up a step. A test therefore drains the queue before it waits for
 * the next step.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text_encoding.h"

namespace zb {
namespace {

// The second field is Ctrl and the third is Alt, as the modifier checks below show.
constexpr Modifiers kCtrl{false, true, false, false};
constexpr Modifiers kAlt{false, false, true, false};

// Takes everything pending, waiting once when nothing is.
std::vector<Event> TakeStep(HeadlessPlatform& platform) {
  // Throws HeadlessScriptExhausted when the queue is empty and no step is left, so a caller
  // scripts a step for each call.
  platform.WaitEvent();
  std::vector<Event> events;
  Event event;
  while (platform.PollEvent(event)) events.push_back(event);
  return events;
}

TEST(HeadlessPlatform, ScriptReleasesOneStepPerWait) {
  HeadlessPlatform platform;
  platform.ScriptKey(vk::Return);
  platform.ScriptText(Utf8ToCp1252("ã"));
  EXPECT_EQ(platform.ScriptStepsLeft(), 2u);

  Event event;
  EXPECT_FALSE(platform.PollEvent(event));  // nothing until the program waits

  std::vector<Event> enter = TakeStep(platform);
  ASSERT_EQ(enter.size(), 3u);
  EXPECT_EQ(enter[0].type, EventType::KeyDown);
  EXPECT_EQ(enter[0].key, vk::Return);
  EXPECT_EQ(enter[1].type, EventType::Char);
  EXPECT_EQ(enter[1].character, 13);
  EXPECT_EQ(enter[2].type, EventType::KeyUp);

  std::vector<Event> text = TakeStep(platform);
  // The letter is two bytes in UTF-8, C3 A3, but was turned into the single byte E3 before
  // scripting, hence one event.
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].character, 0xE3);

  // Both steps are used up, and a wait that could never end throws instead of hanging the test.
  EXPECT_THROW(platform.WaitEvent(), HeadlessScriptExhausted);
}

TEST(HeadlessPlatform, WaitDoesNotReleaseWhileEventsArePending) {
  HeadlessPlatform platform;
  platform.ScriptKey(vk::F1);
  platform.InjectText("x");
  platform.WaitEvent();
  EXPECT_EQ(platform.ScriptStepsLeft(), 1u);
  Event event;
  ASSERT_TRUE(platform.PollEvent(event));
  EXPECT_EQ(event.character, 'x');
}

TEST(HeadlessPlatform, AltAndCtrlKeysAndModifierState) {
  HeadlessPlatform platform;
  platform.ScriptKey(vk::Left, kAlt);
  platform.ScriptKey(vk::KeyA + 7, kCtrl);  // Ctrl+H
  platform.ScriptText("a");

  std::vector<Event> altLeft = TakeStep(platform);
  ASSERT_EQ(altLeft.size(), 2u);  // no character
  EXPECT_EQ(altLeft[0].type, EventType::SysKeyDown);
  EXPECT_TRUE(platform.modifiers().alt);

  platform.WaitEvent();
  Event event;
  ASSERT_TRUE(platform.PollEvent(event));
  EXPECT_EQ(event.type, EventType::KeyDown);
  EXPECT_TRUE(platform.modifiers().ctrl);  // updated as the event is taken
  EXPECT_FALSE(platform.modifiers().alt);
  ASSERT_TRUE(platform.PollEvent(event));
  // H is the eighth letter, so Ctrl+H gives control character 8.
  EXPECT_EQ(event.character, 8);
  // Takes the third and last event of Ctrl+H; left in the queue, it would keep the next wait from
  // releasing the typed text.
  ASSERT_TRUE(platform.PollEvent(event));

  TakeStep(platform);
  EXPECT_FALSE(platform.modifiers().ctrl);  // typed text has no modifiers
}

TEST(HeadlessPlatform, AudioSlotsComeBackDoneThroughTheQueue) {
  HeadlessPlatform platform;
  AudioDevice& audio = platform.audio();
  ASSERT_EQ(audio.OpenStream(AudioFormat{}), AudioOpenResult::Ok);
  const uint8_t samples[3] = {128, 130, 126};
  audio.QueueSlot(samples, sizeof samples, 2);
  platform.WaitEvent();  // pending event: returns without a script
  Event event;
  ASSERT_TRUE(platform.PollEvent(event));
  EXPECT_EQ(event.type, EventType::WaveDone);
  EXPECT_EQ(event.param2, 2u);
  EXPECT_EQ(platform.headlessAudio().pieces().at(0).bytes.size(), 3u);
}

// A fuzzer runs one device for millions of inputs: what it records of
// openings, tones and loops stays a recent window, while the counts go on.
TEST(HeadlessPlatform, AudioRecordsKeepARecentWindow) {
  HeadlessPlatform platform;
  HeadlessAudioDevice& audio = platform.headlessAudio();
  // Goes past the limit several times and ends off a multiple of it, so the window is checked at
  // an uneven point.
  const size_t many = HeadlessAudioDevice::kKeptRecords * 3 + 5;
  for (size_t i = 0; i < many; ++i) {
    // The rate differs on each pass, so a record tells which pass made it. With a limit of 10,
    // many would be 35, the newest rate 8034 and the oldest one kept 8025.
    const uint32_t rate = 8000 + static_cast<uint32_t>(i);
    ASSERT_EQ(audio.OpenStream(AudioFormat{rate, 8, 1}), AudioOpenResult::Ok);
    audio.CloseStream();
    audio.PlayLoopingTone(rate, 10);
    audio.PlayLoop(nullptr, 0, rate);
  }
  EXPECT_EQ(audio.opens(), static_cast<int>(many));
  EXPECT_EQ(audio.closes(), static_cast<int>(many));
  ASSERT_EQ(audio.openings().size(), HeadlessAudioDevice::kKeptRecords);
  EXPECT_EQ(audio.openings().back().sampleRate, 8000 + many - 1);
  EXPECT_EQ(audio.openings().front().sampleRate, 8000 + many - HeadlessAudioDevice::kKeptRecords);
  EXPECT_EQ(audio.tones().size(), HeadlessAudioDevice::kKeptRecords);
  EXPECT_EQ(audio.tones().back().frequencyHz, 8000 + many - 1);
  EXPECT_EQ(audio.loops().size(), HeadlessAudioDevice::kKeptRecords);
}

TEST(HeadlessPlatform, WindowClipboardAndClock) {
  HeadlessPlatform platform;
  WindowRequest request;
  request.title = "t";
  request.charWidth = 13;
  request.charHeight = 28;
  CellMetrics metrics;
  ASSERT_TRUE(platform.window().Create(request, metrics));
  EXPECT_EQ(metrics.cellWidth, 13);
  EXPECT_EQ(metrics.cellHeight, 28);
  platform.window().DrawRun(2, 3, "ol\xE1", Rgb{255, 255, 255}, Rgb{}, 15, 0);
  platform.window().SetTitle("Programa terminado");
  ASSERT_EQ(platform.drawnRuns().size(), 1u);
  EXPECT_EQ(platform.drawnRuns()[0].text, "ol\xE1");
  EXPECT_EQ(platform.title(), "Programa terminado");

  std::string text;
  EXPECT_FALSE(platform.clipboard().GetText(text));
  platform.clipboard().SetText("p\xE3o");
  EXPECT_EQ(platform.clipboardText(), "p\xE3o");

  LocalDateTime sunday;
  sunday.year = 2024, sunday.month = 3, sunday.day = 31, sunday.hour = 23, sunday.minute = 59;
  sunday.second = 59, sunday.millisecond = 500;
  platform.SetLocalTime(sunday);
  // The test leaves the weekday unset; Sunday counts as 0, and 31 March 2024 is one.
  EXPECT_EQ(platform.clock().Local().weekday, 0);
  // 23:59:59.500 plus 600 ms is 00:00:00.100 the next day, which carries over the end of the month
  // to Monday 1 April.
  platform.clock().Sleep(600);
  LocalDateTime later = platform.clock().Local();
  EXPECT_EQ(later.month, 4);
  EXPECT_EQ(later.day, 1);
  EXPECT_EQ(later.weekday, 1);
  EXPECT_EQ(later.millisecond, 100);
  EXPECT_EQ(platform.clock().Milliseconds(), 600u);
}

}  // namespace
}  // namespace zb
