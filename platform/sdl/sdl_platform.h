#pragma once
// The window backend: SDL2 video, fonts, clipboard and audio behind the
// platform interface. SDL's event queue is the program's one queue; events
// posted from any thread ride on it as a registered user event.
#include <SDL2/SDL.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dead_keys.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_window.h"
#include "platform/system_clock.h"
#include "platform/termination_signals.h"

namespace zb {

class SdlPlatform : public Platform {
 public:
  // Null when SDL's video cannot start (no display). On X11 the display is
  // only checked here (x_display.h), and SDL's video starts at the first wait
  // for an event, while the first words already play.
  static std::unique_ptr<SdlPlatform> Create();
  // The program's window on an X display it has already checked (its work
  // area given): SDL's video starts at the first wait for an event, and the
  // program plays its sound on ALSA itself, so this backend opens no ALSA
  // device; audio() is SDL audio, made when first asked for (the program's
  // fallback where ALSA opens no PCM).
  // `fonts`: fontconfig's configuration read already (null: read here).
  static std::unique_ptr<SdlPlatform> CreateOnCheckedXDisplay(
      const PixelRect& workArea, std::shared_ptr<FontConfiguration> fonts);
  ~SdlPlatform() override;

  Window& window() override;
  AudioDevice& audio() override;
  Clipboard& clipboard() override;
  Clock& clock() override;
  void PostEvent(const Event& event) override;
  bool PollEvent(Event& event) override;
  void WaitEvent() override;
  void WaitEventFor(uint32_t milliseconds) override;
  Modifiers modifiers() const override;
  bool ShowMessageBox(std::string_view cp1252Title, std::string_view cp1252Text) override;

  SdlWindow& sdlWindow();

 private:
  SdlPlatform(uint32_t postedEventType, bool alsaSound);
  static std::unique_ptr<SdlPlatform> CreateWithDeferredVideo(
      const PixelRect& workArea, bool alsaSound, std::shared_ptr<FontConfiguration> fonts);

  // Translated events waiting to be taken; key events carry the modifier
  // state that becomes current when they are taken.
  struct Pending {
    Event event;
    std::optional<Modifiers> mods;
  };

  void StartDeferredVideo();
  void Translate(const SDL_Event& sdlEvent);
  void TranslateKey(const SDL_KeyboardEvent& key, bool down);
  void TranslateText(const char* utf8);
  void QueueCharacters(const std::string& cp1252, std::optional<Modifiers> mods);
  void TranslateWindowEvent(const SDL_WindowEvent& windowEvent);
  void TranslateMouse(EventType type, int32_t x, int32_t y);
  void TakePosted();
  void Queue(EventType type, std::optional<Modifiers> mods = std::nullopt);
  void Queue(const Event& event, std::optional<Modifiers> mods = std::nullopt);

  const uint32_t postedEventType_;
  SystemClock clock_;
  SdlClipboard clipboard_;
  SdlWindow window_;
  std::unique_ptr<AudioDevice> audio_;  // null until asked for, without ALSA
  // A termination signal becomes one close request (its thread posts it).
  std::unique_ptr<TerminationWatcher> signals_;
  std::mutex postedMutex_;
  std::deque<Event> posted_;
  std::deque<Pending> pending_;
  Modifiers modifiers_;          // as of the last key event taken
  Modifiers keyboardModifiers_;  // as of the last key event translated
  // Dead keys come as their accent's text with no key press of their own.
  DeadKeyComposer deadKeys_;
  bool textHasItsKey_ = false;  // a key press came since the last text or release
  bool closeReported_ = false;
  bool videoDeferred_ = false;  // SDL's video is still to start
};

}  // namespace zb
