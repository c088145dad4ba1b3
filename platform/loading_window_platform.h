#pragma once
// The program's window while its backend still loads. The window backend is
// a module with SDL and the window system's libraries behind it, and loading
// it takes longer than the program needs to speak its first words; so it
// loads on a thread of its own while this platform serves what comes first
// without it: the clock, the sound (ALSA, opened at once), posting events
// and polling them. Events posted meanwhile wait here and are handed to the
// backend in order once it is there; a poll before then returns them
// without waiting. Everything else (the window, the clipboard, waiting for
// events, the modifiers, the message box) waits for the backend on first
// use. A backend that fails to load is replaced by the fallback platform
// (the terminal), which then serves everything but the sound. The load
// starts once ALSA has tried its PCM, so the two do not contend.
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/alsa/alsa_or_fallback_audio.h"
#include "platform/platform.h"
#include "platform/system_clock.h"

namespace zb {

class LoadingWindowPlatform final : public Platform {
 public:
  // `load` runs on a thread of its own and may give null (the backend did
  // not load; it says why itself). `fallback` then runs on the thread that
  // first needs the backend. `pcmName` as for AlsaAudioDevice.
  // `workArea`, when known (the display was checked), is what the window's
  // WorkArea answers until the backend is in, without waiting for it.
  using Loader = std::function<std::unique_ptr<Platform>()>;
  LoadingWindowPlatform(Loader load, Loader fallback, std::string pcmName = "default",
                        std::optional<PixelRect> workArea = std::nullopt);
  ~LoadingWindowPlatform() override;
  // Keeps `held` (the display check's X connection) until the first wait has
  // been handed to the backend, which makes the window's own connection.
  void HoldUntilFirstWait(std::shared_ptr<void> held) { heldUntilFirstWait_ = std::move(held); }
  LoadingWindowPlatform(const LoadingWindowPlatform&) = delete;
  LoadingWindowPlatform& operator=(const LoadingWindowPlatform&) = delete;

  Window& window() override;
  AudioDevice& audio() override;
  Clipboard& clipboard() override;
  Clock& clock() override;
  void PostEvent(const Event& event) override;
  bool PollEvent(Event& event) override;
  void WaitEvent() override;
  void WaitEventFor(uint32_t milliseconds) override;
  Modifiers modifiers() const override;
  bool ReportsKeyReleases() const override;
  bool ShowMessageBox(std::string_view cp1252Title, std::string_view cp1252Text) override;

  // True once the backend is in use (loaded, or replaced by the fallback).
  bool BackendInUse() const;

 private:
  // The backend's window, but for the work area while the backend loads.
  class LoadingWindow final : public Window {
   public:
    LoadingWindow(const LoadingWindowPlatform& owner, std::optional<PixelRect> workArea)
        : owner_(owner), workArea_(workArea) {}
    bool Create(const WindowRequest& request, CellMetrics& metrics) override;
    void Destroy() override;
    bool IsOpen() const override;
    PixelRect WorkArea() const override;
    void SetTitle(std::string_view cp1252Title) override;
    void DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg, Rgb bg,
                 uint8_t fgIndex, uint8_t bgIndex) override;
    void ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows,
                        Rgb fill) override;
    void Present() override;
    bool ActiveAndAboveBottom(int32_t margin) const override;
    void ShowCaret(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void HideCaret() override;
    void CaptureForMagnifier() override;
    void ShowMagnified(const PixelRect& source) override;
    void EndMagnifier() override;

   private:
    Window& Backend() const { return owner_.Backend().window(); }
    const LoadingWindowPlatform& owner_;
    const std::optional<PixelRect> workArea_;
  };

  Platform& Backend() const;
  void TakeLoaded() const;

  SystemClock clock_;
  Loader fallback_;
  mutable std::future<std::unique_ptr<Platform>> loading_;
  mutable std::unique_ptr<Platform> backend_;
  std::shared_ptr<void> heldUntilFirstWait_;
  mutable std::mutex postedMutex_;
  mutable std::deque<Event> posted_;          // posted before the backend took over
  mutable Platform* postTarget_ = nullptr;    // the backend, once it takes posts
  LoadingWindow window_;
  // Last: it posts from its own thread until it is gone.
  AlsaOrFallbackAudioDevice sound_;
};

}  // namespace zb
