#pragma once
// The console window on SDL2, drawn in software: the cells live in a surface
// of the client-area size; Present copies only the rectangles drawn since the
// last one (and the caret) to the window's surface and shows just those, so
// one written line costs one line of pixels. Exposure and resizing are
// answered from the cells without the console's help.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sdl/cell_font.h"
#include "platform/sdl/font_resolver.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_damage.h"

namespace zb {

class SdlWindow : public Window {
 public:
  // `post` queues events (the Expose that asks for the first paint).
  explicit SdlWindow(std::function<void(const Event&)> post);
  ~SdlWindow() override;

  bool Create(const WindowRequest& request, CellMetrics& metrics) override;
  void Destroy() override;
  bool IsOpen() const override;
  PixelRect WorkArea() const override;
  void SetTitle(std::string_view cp1252Title) override;
  void DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg, Rgb bg,
               uint8_t fgIndex, uint8_t bgIndex) override;
  void ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows, Rgb fill) override;
  void Present() override;
  bool ActiveAndAboveBottom(int32_t margin) const override;
  void ShowCaret(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void HideCaret() override;
  void CaptureForMagnifier() override;
  void ShowMagnified(const PixelRect& source) override;
  void EndMagnifier() override;

  // The program's own start-up: Create only loads the font (the metrics) and
  // the window itself is made at the first wait for an event, so the first
  // words are spoken before the window system's work is done. The Expose
  // that follows has the console paint it.
  // Fontconfig's configuration is read meanwhile on a thread of its own,
  // which the font's loading in Create waits for, unless `fonts` gives one
  // read already.
  void DeferCreationToFirstWait(std::shared_ptr<FontConfiguration> fonts = nullptr);
  // Makes the window a deferred Create asked for; nothing when none waits.
  void CreatePending();
  // The window waiting to be made never will be (the window system failed).
  void DropPending() { pending_ = false; }
  // The work area as the display gave it before SDL's video started; until
  // then WorkArea answers with it.
  void SetWorkAreaBeforeVideo(const PixelRect& area) { workAreaBeforeVideo_ = area; }

  // For the event loop: the system asks for a repaint (exposure, resize).
  uint32_t WindowId() const;
  void Refresh();
  // The drawn cells' pixels (ARGB8888) of a client rectangle, for tests.
  bool ReadPixels(const PixelRect& area, std::vector<uint32_t>& argb);
  // What the window shows (ARGB8888) of a client rectangle, for tests.
  bool ReadScreen(const PixelRect& area, std::vector<uint32_t>& argb);

 private:
  void OpenFontForDisplay(const WindowRequest& request);
  bool CreateNow(const WindowRequest& request);
  bool CreateCells();
  void PostFullExpose();
  void DamageCells(const SDL_Rect& rect);
  void ShowCells(SDL_Surface* screen);
  void ShowMagnifiedPicture(SDL_Surface* screen);

  std::function<void(const Event&)> post_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* cells_ = nullptr;    // what the console drew
  SDL_Surface* capture_ = nullptr;  // the magnifier's frozen picture
  SDL_Surface* shownOn_ = nullptr;  // the window surface last drawn on
  DamageList damage_;               // client pixels not yet shown
  CellFont font_;
  GlyphAtlas glyphs_;
  int32_t width_ = 0, height_ = 0;  // client area in pixels
  bool deferCreation_ = false;
  std::thread fontsLoading_;        // loads `fonts_` ahead of Create
  std::shared_ptr<FontConfiguration> fonts_;
  bool pending_ = false;            // Create returned; the window is not made yet
  std::optional<PixelRect> workAreaBeforeVideo_;
  WindowRequest pendingRequest_;
  bool caretVisible_ = false;
  SDL_Rect caret_{};
  bool magnifying_ = false;
  SDL_Rect magnifiedSource_{};
};

}  // namespace zb
