#pragma once
// The 80 x 25 character-cell console: screen buffers and the text device,
// the window with its painting and display settings, and the key queue.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/display_settings.h"
#include "console/keyboard.h"
#include "console/screen_buffer.h"
#include "console/text_screen.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace zb {

class TextScreen;
class EventLoop;

class Console final : public EventPump {
 public:
  Console(Platform& platform, const Paths& paths);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The text screen: the buffer, the text device and the bound streams.
  TextScreen& screen();
  const TextScreen& screen() const;

  // --- Window, painting and display settings ---
  // The program's configuration, read when the window opens; without one
  // every display setting keeps its default.
  void SetConfigLookup(ConfigLookup lookup);
  void OpenConsoleWindow();
  void LoadDisplaySettings();
  void DrawCells(int32_t row, int32_t first, int32_t end);
  void ScrollDisplay();
  void RepaintWindow();
  [[noreturn]] void CloseConsole();
  void ShutDownStep();  // the title becomes "Programa terminado"
  bool IsOpen() const;
  void CopyToClipboard(std::string_view text);
  void PasteFromClipboard(char* buffer, int32_t capacity);
  std::string PasteFromClipboard(int32_t capacity);
  void GetDateParts(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& weekday) const;
  void GetTimeParts(uint16_t& hour, uint16_t& minute, uint16_t& second,
                    uint16_t& hundredths) const;

  const std::array<uint8_t, 16>& colourTable() const;
  int32_t magnifyFactor() const;

  // Keyboard input: the key queue, the key handlers, braille typing and
  // the braille display, the history keys.
  Keyboard& keyboard();

  // The event loop: Console itself waits through it (what still takes a
  // Console to wait on gets the same loop).
  bool KeyWaiting() override;
  void PumpMessages() override;
  void WaitMessage() override;
  void Pause(uint16_t milliseconds) override;
  void WaitMessageFor(uint16_t milliseconds) override;
  // The event loop, for what only waits and pumps.
  EventLoop& events();
  Platform& platform();
  const Paths& paths() const;

  struct Impl;  // the module state; opaque outside the console's own files

 private:
  friend class TextScreen;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zb
