/*
 * Runs the platform interface in memory, with one event queue and one script behind it. Script
 * calls add steps to the script, WaitEvent moves the front step into the queue once that is empty,
 * and PollEvent takes events out one at a time. Injected events and those posted by the audio
 * device go straight to the queue, so they come before any step still scripted. Window and
 * clipboard calls record into plain members, which the accessors at the end expose to tests.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/civil_time.h"
#include "platform/key_translation.h"

namespace zb {
namespace {

// Cell metrics the headless window reports for a request: the requested
// size, or 16 pixels high and half as wide when nothing is asked for.
CellMetrics MetricsFor(const WindowRequest& request) {
  CellMetrics metrics;
  metrics.cellHeight = request.charHeight > 0 ? request.charHeight : 16;
  // Half of the default 16 gives 8; a requested height of 1 would halve to 0, so the derived width
  // is kept at 1 or more.
  metrics.cellWidth = request.charWidth > 0 ? request.charWidth
                                            : std::max<int32_t>(1, metrics.cellHeight / 2);
  // Integer arithmetic rounds down: a height of 16 gives 64 / 5 = 12.
  metrics.ascent = metrics.cellHeight * 4 / 5;
  metrics.overhang = 0;
  return metrics;
}

class HeadlessWindow : public Window {
 public:
  bool Create(const WindowRequest& request, CellMetrics& metrics) override {
    state.open = true;
    ++state.creates;
    state.request = request;
    title = request.title;
    metrics = MetricsFor(request);
    return true;
  }
  // Only the open flag changes; the counters, title and recorded runs outlast the window, so a
  // test can read them afterwards.
  void Destroy() override { state.open = false; }
  bool IsOpen() const override { return state.open; }
  PixelRect WorkArea() const override { return state.workArea; }
  void SetTitle(std::string_view cp1252Title) override { title = cp1252Title; }
  void DrawRun(int32_t column, int32_t row, std::string_view text, Rgb fg, Rgb bg, uint8_t,
               uint8_t) override {
    runs.push_back({column, row, std::string(text), fg, bg});
  }
  void ScrollUpOneRow(int32_t, int32_t, int32_t, int32_t, Rgb) override { ++state.scrolls; }
  void Present() override { ++state.presents; }
  bool ActiveAndAboveBottom(int32_t) const override { return state.activeAndAboveBottom; }
  void ShowCaret(int32_t x, int32_t y, int32_t width, int32_t height) override {
    state.caretVisible = true;
    state.caret = {x, y, width, height};
  }
  void HideCaret() override { state.caretVisible = false; }
  void CaptureForMagnifier() override {
    state.magnifying = true;
    ++state.captures;
  }
  void ShowMagnified(const PixelRect& source) override { state.magnifiedSource = source; }
  void EndMagnifier() override { state.magnifying = false; }

  HeadlessWindowState state;
  std::string title;
  std::vector<DrawnRun> runs;
};

class HeadlessClipboard : public Clipboard {
 public:
  bool SetText(std::string_view cp1252) override {
    text = cp1252;
    return true;
  }
  bool GetText(std::string& cp1252) override {
    // An empty clipboard counts as holding no text, and the caller's string is left as it was.
    if (text.empty()) return false;
    cp1252 = text;
    return true;
  }
  std::string text;
};

// Simulated time: starts at the set calendar times and advances only by Sleep.
class HeadlessClock : public Clock {
 public:
  LocalDateTime Local() const override { return MillisecondsToCivil(localBase + elapsed); }
  LocalDateTime Utc() const override { return MillisecondsToCivil(utcBase + elapsed); }
  uint64_t Milliseconds() const override { return static_cast<uint64_t>(elapsed); }
  void Sleep(uint32_t milliseconds) override { elapsed += milliseconds; }

  // Taking off the time already slept makes Local return exactly the given time now: with elapsed
  // at 5000 the base is set 5000 ms earlier, and Local adds them back. Milliseconds, which reads
  // elapsed alone, does not jump.
  void SetLocal(const LocalDateTime& time) { localBase = CivilToMilliseconds(time) - elapsed; }
  void SetUtc(const LocalDateTime& time) { utcBase = CivilToMilliseconds(time) - elapsed; }

  int64_t localBase = 0, utcBase = 0;
  int64_t elapsed = 0;  // milliseconds since the platform was made
};

// A queued event; key events carry the modifier state that becomes current
// when the program takes them.
struct QueuedEvent {
  Event event;
  std::optional<Modifiers> mods;
};

using ScriptStep = std::vector<QueuedEvent>;

ScriptStep KeyStep(uint32_t virtualKey, const Modifiers& mods) {
  ScriptStep step;
  Event down;
  down.type = KeyDownEventType(virtualKey, mods);
  down.key = virtualKey;
  step.push_back({down, mods});
  // A zero from the translation means the key types nothing, and the step is then just down and
  // up.
  if (uint8_t character = TranslateKeyToChar(virtualKey, mods)) {
    Event charEvent;
    charEvent.type = EventType::Char;
    charEvent.character = character;
    step.push_back({charEvent, mods});
  }
  Event up;
  up.type = EventType::KeyUp;
  up.key = virtualKey;
  step.push_back({up, mods});
  return step;
}

// A typed character, as text input delivers it: no modifiers held.
ScriptStep TextStep(char byte) {
  Event charEvent;
  charEvent.type = EventType::Char;
  charEvent.character = static_cast<uint8_t>(byte);
  return {{charEvent, Modifiers{}}};
}

}  // namespace

struct HeadlessPlatform::Impl {
  // The callback keeps a reference to the owner, whose impl_ is not set yet while this constructor
  // runs, so the device must not post an event during its own construction.
  explicit Impl(HeadlessPlatform& owner)
      : audio([&owner](const Event& event) { owner.PostEvent(event); }) {}

  // The lock is held for the whole step, so an event posted by another thread cannot land between
  // a key's down, character and up.
  void Enqueue(const ScriptStep& step) {
    std::lock_guard lock(queueMutex);
    for (const QueuedEvent& queued : step) queue.push_back(queued);
  }

  HeadlessWindow window;
  HeadlessAudioDevice audio;
  HeadlessClipboard clipboard;
  HeadlessClock clock;
  // PostEvent may come from another thread (as with the real backends).
  mutable std::mutex queueMutex;
  std::deque<QueuedEvent> queue;
  std::deque<ScriptStep> script;
  // The state as of the last polled event that carried modifiers, not of the last one queued.
  Modifiers mods;
};

HeadlessPlatform::HeadlessPlatform() : impl_(std::make_unique<Impl>(*this)) {}
HeadlessPlatform::~HeadlessPlatform() = default;

Window& HeadlessPlatform::window() {
  ++impl_->window.state.uses;
  return impl_->window;
}
AudioDevice& HeadlessPlatform::audio() { return impl_->audio; }
Clipboard& HeadlessPlatform::clipboard() { return impl_->clipboard; }
Clock& HeadlessPlatform::clock() { return impl_->clock; }

// Without modifiers of its own, the event leaves the current ones unchanged when it is polled.
void HeadlessPlatform::PostEvent(const Event& event) { impl_->Enqueue({{event, std::nullopt}}); }

bool HeadlessPlatform::PollEvent(Event& event) {
  std::lock_guard lock(impl_->queueMutex);
  if (impl_->queue.empty()) return false;
  QueuedEvent next = impl_->queue.front();
  impl_->queue.pop_front();
  // Applied on taking, not on queueing, so modifiers() matches the key event the program is
  // handling even when later keys are already queued.
  if (next.mods) impl_->mods = *next.mods;
  event = next.event;
  return true;
}

// Releases one script step when nothing is pending; a wait with nothing
// pending and nothing scripted would never end, so it throws instead.
void HeadlessPlatform::WaitEvent() {
  {
    // The lock ends with this block because Enqueue below takes the same non-recursive mutex;
    // holding it on would deadlock.
    std::lock_guard lock(impl_->queueMutex);
    if (!impl_->queue.empty()) return;
  }
  if (impl_->script.empty()) throw HeadlessScriptExhausted{};
  ScriptStep step = std::move(impl_->script.front());
  impl_->script.pop_front();
  impl_->Enqueue(step);
}

// A plain sleep of the clock (simulated unless a test gives real time): no
// script step is released, so scripted keys come where they did before.
void HeadlessPlatform::WaitEventFor(uint32_t milliseconds) { clock().Sleep(milliseconds); }

Modifiers HeadlessPlatform::modifiers() const { return impl_->mods; }

void HeadlessPlatform::ScriptKey(uint32_t virtualKey, Modifiers mods) {
  impl_->script.push_back(KeyStep(virtualKey, mods));
}

void HeadlessPlatform::ScriptText(std::string_view cp1252) {
  for (char byte : cp1252) impl_->script.push_back(TextStep(byte));
}

void HeadlessPlatform::ScriptEvent(const Event& event) {
  impl_->script.push_back({{event, std::nullopt}});
}

// Joins the back of the queue, behind events already pending.
void HeadlessPlatform::InjectKey(uint32_t virtualKey, Modifiers mods) {
  impl_->Enqueue(KeyStep(virtualKey, mods));
}

void HeadlessPlatform::InjectKeyEvent(const Event& event, Modifiers mods) {
  impl_->Enqueue({{event, mods}});
}

void HeadlessPlatform::InjectText(std::string_view cp1252) {
  for (char byte : cp1252) impl_->Enqueue(TextStep(byte));
}

size_t HeadlessPlatform::ScriptStepsLeft() const { return impl_->script.size(); }

const std::vector<DrawnRun>& HeadlessPlatform::drawnRuns() const { return impl_->window.runs; }
void HeadlessPlatform::ClearDrawn() { impl_->window.runs.clear(); }
HeadlessAudioDevice& HeadlessPlatform::headlessAudio() { return impl_->audio; }
std::string HeadlessPlatform::title() const { return impl_->window.title; }
HeadlessWindowState& HeadlessPlatform::windowState() { return impl_->window.state; }
std::string& HeadlessPlatform::clipboardText() { return impl_->clipboard.text; }
void HeadlessPlatform::SetLocalTime(const LocalDateTime& time) { impl_->clock.SetLocal(time); }
void HeadlessPlatform::SetUtcTime(const LocalDateTime& time) { impl_->clock.SetUtc(time); }

}  // namespace zb
