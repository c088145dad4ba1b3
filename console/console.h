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
#include "console/screen_buffer.h"
#include "console/text_screen.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace zb {

class BrailleKeys;
class BrailleDisplay;
class BrailleFocus;
class HistoryKeys;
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

  // --- Keyboard input ---
  bool KeyWaiting() override;
  uint8_t ReadKeyCode();
  void PumpMessages() override;
  void WaitMessage() override;  // blocks until the next message, then dispatches it
  void Pause(uint16_t milliseconds) override;
  void WaitMessageFor(uint16_t milliseconds) override;
  // Handlers the window procedure calls (public for braille mode and tests).
  void CharacterHandler(uint8_t character);
  bool KeyDownHandler(uint8_t virtualKey);
  bool KeyUpHandler(uint8_t virtualKey);
  size_t QueuedKeyCount() const;
  // Appends a key typed another way (a braille chord); false when full.
  bool QueueKeyCode(uint8_t code);

  // --- Braille keyboard mode ---
  // Installs the braille key handlers (none: braille typing is off).
  void SetBrailleKeys(BrailleKeys* braille);
  // Hands the mode to the braille handlers; without them only stores it
  // (a mode above 2 becomes 1).
  void SetBrailleMode(int32_t mode);
  // Stores the mode the braille handlers switched to (a mode above 2 becomes 1).
  void StoreBrailleMode(int32_t mode);
  int32_t brailleMode() const;

  // --- Braille display ---
  // The display that shows the console's line (none: nothing is shown).
  void SetBrailleDisplay(BrailleDisplay* display);
  // Takes the display when it is not taken (at each start of speech).
  void ConnectBrailleDisplay();
  // The line editor and screen review show their own line while they run;
  // returns the focus replaced, to be put back.
  BrailleFocus* SetBrailleFocus(BrailleFocus* focus);
  // After the key code 0, BrailleView::kRouteKeyCode: the index in the
  // focus's line of the routing key pressed.
  std::optional<int32_t> TakeBrailleRoute();
  // Shows the line again when it changed (every pump does so).
  void RefreshBraille();

  // --- Speech history keys ---
  // Installs the handler of Alt+Up, Alt+Down and Alt+Insert (none: those
  // keys are system keys, as before).
  void SetHistoryKeys(HistoryKeys* history);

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
