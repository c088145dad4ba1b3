#include "platform/sdl/sdl_platform.h"

#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/key_translation.h"
#include "platform/sdl/window_audio.h"
#include "platform/x_display.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/text_encoding.h"

namespace zb {
namespace {

constexpr uint32_t kF4 = vk::F1 + 3;

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The X input method composes dead keys from the locale's compose file,
// which lacks many pairs of an accent and a letter (´ then b types nothing,
// ´ then c a letter code page 1252 does not have). Opened with an empty file
// instead, it hands each dead key on as its accent and the backend composes
// as Windows does. The variable is set only while SDL opens the input
// method, so programs started later (F12) see the user's own; and only for
// X11, whose input method hands dead keys on this way.
class EmptyComposeFileWhileStarting {
 public:
  EmptyComposeFileWhileStarting() {
    if (const char* value = std::getenv(kName)) saved_ = value;
    setenv(kName, "/dev/null", 1);
  }
  ~EmptyComposeFileWhileStarting() {
    if (saved_) setenv(kName, saved_->c_str(), 1);
    else unsetenv(kName);
  }
  EmptyComposeFileWhileStarting(const EmptyComposeFileWhileStarting&) = delete;
  EmptyComposeFileWhileStarting& operator=(const EmptyComposeFileWhileStarting&) = delete;

 private:
  static constexpr const char* kName = "XCOMPOSEFILE";
  std::optional<std::string> saved_;
};

// Starts SDL on the window system the environment names: X11 for DISPLAY,
// Wayland for WAYLAND_DISPLAY, or whatever SDL_VIDEODRIVER asks for (tests
// use offscreen and dummy). Left to itself SDL falls back to an invisible
// offscreen window when the display named cannot be reached (a stale
// DISPLAY over SSH); the program then belongs in the terminal instead.
bool StartVideo() {
  constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (EnvironmentSet("SDL_VIDEODRIVER")) return SDL_Init(kSubsystems) == 0;
  const std::pair<const char*, const char*> kSystems[] = {{"DISPLAY", "x11"},
                                                          {"WAYLAND_DISPLAY", "wayland"}};
  for (const auto& [variable, driver] : kSystems) {
    if (!EnvironmentSet(variable)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    std::optional<EmptyComposeFileWhileStarting> emptyCompose;
    if (std::string_view(driver) == "x11") emptyCompose.emplace();
    if (SDL_Init(kSubsystems) == 0) return true;
  }
  if (SDL_GetError()[0] == '\0') SDL_SetError("no display is named");
  return false;
}

// X11 chosen by DISPLAY alone: the display is checked now and SDL's video
// started at the first wait.
bool CanDeferVideo() { return !EnvironmentSet("SDL_VIDEODRIVER") && EnvironmentSet("DISPLAY"); }

bool IsModifierKey(uint32_t virtualKey) {
  return virtualKey == vk::Shift || virtualKey == vk::Control || virtualKey == vk::Menu;
}

// SDL names a dead key it knows by its combining accent.
bool IsCombiningAccent(SDL_Keycode symbol) { return symbol >= 0x300 && symbol <= 0x36F; }

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create() {
  // SDL's own handlers would turn a signal into a quit event only this
  // backend reads; the platform's watcher posts the close request instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (CanDeferVideo()) {
    const XDisplayCheck display = CheckXDisplay();
    if (!display.reachable) {
      std::fprintf(stderr, "The window system could not start: %s\n", display.error.c_str());
      return nullptr;
    }
    return CreateWithDeferredVideo(display.workArea, true, nullptr);
  }
  if (!StartVideo()) {
    std::fprintf(stderr, "The window system could not start: %s\n", SDL_GetError());
    return nullptr;
  }
  Uint32 postedType = SDL_RegisterEvents(1);
  if (postedType == static_cast<Uint32>(-1)) {
    SDL_Quit();
    return nullptr;
  }
  if (TTF_Init() != 0) std::fprintf(stderr, "Fonts are unavailable: %s\n", TTF_GetError());
  return std::unique_ptr<SdlPlatform>(new SdlPlatform(postedType, true));
}

std::unique_ptr<SdlPlatform> SdlPlatform::CreateOnCheckedXDisplay(
    const PixelRect& workArea, std::shared_ptr<FontConfiguration> fonts) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return CreateWithDeferredVideo(workArea, false, std::move(fonts));
}

// Nothing of SDL's video starts yet (its events would connect to the
// session's message bus first, or launch one): what other threads post
// meanwhile waits in `posted_`, taken at the first poll or wait.
std::unique_ptr<SdlPlatform> SdlPlatform::CreateWithDeferredVideo(
    const PixelRect& workArea, bool alsaSound, std::shared_ptr<FontConfiguration> fonts) {
  Uint32 postedType = SDL_RegisterEvents(1);
  if (postedType == static_cast<Uint32>(-1)) {
    std::fprintf(stderr, "The window system could not start: %s\n", "no SDL event type is free");
    return nullptr;
  }
  if (TTF_Init() != 0) std::fprintf(stderr, "Fonts are unavailable: %s\n", TTF_GetError());
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform(postedType, alsaSound));
  platform->videoDeferred_ = true;
  platform->window_.SetWorkAreaBeforeVideo(workArea);
  platform->window_.DeferCreationToFirstWait(std::move(fonts));  // no window before the video
  return platform;
}

// The display answered when the program started; should SDL still fail now,
// the game cannot be shown and ends as if its window were closed (said on
// standard error).
void SdlPlatform::StartDeferredVideo() {
  if (!videoDeferred_) return;
  videoDeferred_ = false;
  if (!StartVideo()) {
    std::fprintf(stderr, "The window system could not start: %s\n", SDL_GetError());
    window_.DropPending();
    if (!closeReported_) Queue(EventType::CloseRequest);
    closeReported_ = true;
  }
  TakePosted();
}

SdlPlatform::SdlPlatform(uint32_t postedEventType, bool alsaSound)
    : postedEventType_(postedEventType),
      window_([this](const Event& event) { PostEvent(event); }),
      audio_(alsaSound ? std::make_unique<WindowAudioDevice>(
                             [this](const Event& event) { PostEvent(event); })
                       : nullptr),
      signals_(std::make_unique<TerminationWatcher>([this] {
        Event close;
        close.type = EventType::CloseRequest;
        PostEvent(close);
      })) {}

SdlPlatform::~SdlPlatform() {
  signals_.reset();
  audio_.reset();  // stops the audio thread before the queue goes away
  window_.Destroy();
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

Window& SdlPlatform::window() { return window_; }
AudioDevice& SdlPlatform::audio() {
  if (!audio_) audio_ = CreateSdlAudioDevice([this](const Event& event) { PostEvent(event); });
  return *audio_;
}
Clipboard& SdlPlatform::clipboard() { return clipboard_; }
Clock& SdlPlatform::clock() { return clock_; }
Modifiers SdlPlatform::modifiers() const { return modifiers_; }
SdlWindow& SdlPlatform::sdlWindow() { return window_; }

// Any thread. The user event only wakes the queue; the events themselves wait
// in `posted_` and all of them are taken when any wake-up arrives, so one
// lost to a full SDL queue is delivered with the next.
void SdlPlatform::PostEvent(const Event& event) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(event);
  SDL_Event wake{};
  wake.type = postedEventType_;
  SDL_PushEvent(&wake);
}

void SdlPlatform::TakePosted() {
  std::deque<Event> taken;
  {
    std::lock_guard lock(postedMutex_);
    taken.swap(posted_);
  }
  for (const Event& event : taken) Queue(event);
}

bool SdlPlatform::PollEvent(Event& event) {
  if (videoDeferred_) TakePosted();
  SDL_Event sdlEvent;
  while (pending_.empty() && SDL_PollEvent(&sdlEvent)) Translate(sdlEvent);
  if (pending_.empty()) return false;
  Pending next = pending_.front();
  pending_.pop_front();
  if (next.mods) modifiers_ = *next.mods;
  event = next.event;
  return true;
}

// A window whose making waits for the program's first wait is made here,
// while the sound already queued plays on the sound device's own thread.
void SdlPlatform::WaitEvent() {
  StartDeferredVideo();
  window_.CreatePending();
  SDL_Event sdlEvent;
  while (pending_.empty()) {
    if (SDL_WaitEvent(&sdlEvent)) Translate(sdlEvent);
  }
}

// SDL's timed wait sleeps on the window system's connection and wakes for
// any event pushed meanwhile, posts from other threads included.
void SdlPlatform::WaitEventFor(uint32_t milliseconds) {
  StartDeferredVideo();
  window_.CreatePending();
  const uint64_t deadline = SDL_GetTicks64() + milliseconds;
  SDL_Event sdlEvent;
  while (pending_.empty()) {
    const uint64_t now = SDL_GetTicks64();
    if (now >= deadline) return;
    if (SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(deadline - now))) Translate(sdlEvent);
  }
}

void SdlPlatform::Queue(EventType type, std::optional<Modifiers> mods) {
  Event event;
  event.type = type;
  Queue(event, mods);
}

void SdlPlatform::Queue(const Event& event, std::optional<Modifiers> mods) {
  pending_.push_back({event, mods});
}

void SdlPlatform::Translate(const SDL_Event& sdlEvent) {
  if (sdlEvent.type == postedEventType_) {
    TakePosted();
    return;
  }
  switch (sdlEvent.type) {
    case SDL_KEYDOWN: TranslateKey(sdlEvent.key, true); break;
    case SDL_KEYUP: TranslateKey(sdlEvent.key, false); break;
    case SDL_TEXTINPUT: TranslateText(sdlEvent.text.text); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(sdlEvent.window); break;
    case SDL_MOUSEMOTION:
      TranslateMouse(EventType::MouseMove, sdlEvent.motion.x, sdlEvent.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (sdlEvent.button.button == SDL_BUTTON_RIGHT) {
        TranslateMouse(sdlEvent.type == SDL_MOUSEBUTTONDOWN ? EventType::RightButtonDown
                                                             : EventType::RightButtonUp,
                       sdlEvent.button.x, sdlEvent.button.y);
      }
      break;
    // The last window closed, or the process was asked to end (a signal).
    case SDL_QUIT:
      if (!closeReported_) Queue(EventType::CloseRequest);
      closeReported_ = true;
      break;
    default: break;
  }
}

// Key-downs also make the character Windows translation would make (Enter,
// Backspace, Tab, Esc, Ctrl+letter); SDL sends no text for those.
void SdlPlatform::TranslateKey(const SDL_KeyboardEvent& key, bool down) {
  keyboardModifiers_ = ModifiersFromSdl(key.keysym.mod);
  const Modifiers mods = keyboardModifiers_;
  uint32_t virtualKey = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode, key.keysym.mod);
  if (!down || !IsModifierKey(virtualKey)) {
    textHasItsKey_ = down && !IsCombiningAccent(key.keysym.sym);
  }
  if (virtualKey == 0) return;
  Event event;
  event.key = virtualKey;
  if (!down) {
    event.type = EventType::KeyUp;
    Queue(event, mods);
    return;
  }
  const uint8_t character = TranslateKeyToChar(virtualKey, mods);
  if (character != 0) QueueCharacters(deadKeys_.BeforeKeyCharacter(), mods);
  event.type = KeyDownEventType(virtualKey, mods);
  Queue(event, mods);
  if (character != 0) QueueCharacters(std::string(1, static_cast<char>(character)), mods);
  // Alt+F4 closes the window, as the system's default handling does when no
  // window manager takes it first.
  if (event.type == EventType::SysKeyDown && virtualKey == kF4 && mods.alt) {
    Queue(EventType::CloseRequest);
  }
}

// Typed text, accented letters and dead-key results included. Ctrl and Alt
// combinations make no characters (as with Windows' character messages);
// AltGr ones do.
void SdlPlatform::TranslateText(const char* utf8) {
  const Modifiers& mods = keyboardModifiers_;
  const bool withItsKey = textHasItsKey_;
  textHasItsKey_ = false;
  if (!mods.altGr && (mods.ctrl || mods.alt)) return;
  for (char byte : TextInputToCp1252(utf8)) {
    QueueCharacters(deadKeys_.Type(static_cast<uint8_t>(byte), withItsKey), std::nullopt);
  }
}

void SdlPlatform::QueueCharacters(const std::string& cp1252, std::optional<Modifiers> mods) {
  for (char byte : cp1252) {
    Event charEvent;
    charEvent.type = EventType::Char;
    charEvent.character = static_cast<uint8_t>(byte);
    Queue(charEvent, mods);
  }
}

void SdlPlatform::TranslateWindowEvent(const SDL_WindowEvent& windowEvent) {
  switch (windowEvent.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Queue(EventType::CloseRequest);
      closeReported_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Queue(EventType::FocusGained); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys released while another window has the focus are never seen.
      keyboardModifiers_ = Modifiers{};
      deadKeys_.Forget();
      Queue(EventType::FocusLost, Modifiers{});
      break;
    case SDL_WINDOWEVENT_EXPOSED: window_.Refresh(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      window_.Refresh();
      Event resize;
      resize.type = EventType::Resize;
      resize.width = windowEvent.data1;
      resize.height = windowEvent.data2;
      Queue(resize);
      break;
    }
    default: break;
  }
}

void SdlPlatform::TranslateMouse(EventType type, int32_t x, int32_t y) {
  Event mouse;
  mouse.type = type;
  mouse.x = x;
  mouse.y = y;
  Queue(mouse);
}

std::unique_ptr<Platform> CreateWindowPlatform() { return SdlPlatform::Create(); }

}  // namespace zb
