#pragma once
// The console window on SDL2: the cells are drawn into a texture of the
// client-area size, which is copied to the screen on Present and whenever the
// system asks for a repaint, so exposure never needs the console's help.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/cell_font.h"
#include "platform/glyph_atlas.h"
#include "platform/platform.h"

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

  // For the event loop.
  uint32_t WindowId() const;
  void Refresh();              // the system asks for a repaint: show the texture again
  void RenderTargetsLost();    // the texture's contents are gone: ask the console to paint
  // The drawn cells' pixels (ARGB8888) of a client rectangle, for tests.
  bool ReadPixels(const PixelRect& area, std::vector<uint32_t>& argb);

 private:
  bool CreateRenderer();
  bool CreateSurfaces();
  void PostFullExpose();
  void ShowOnScreen(SDL_Texture* texture, const SDL_Rect* source);

  std::function<void(const Event&)> post_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* cells_ = nullptr;    // what the console drew
  SDL_Texture* scratch_ = nullptr;  // for moving pixels within `cells_`
  SDL_Texture* capture_ = nullptr;  // the magnifier's frozen picture
  CellFont font_;
  GlyphAtlas glyphs_;
  int32_t width_ = 0, height_ = 0;  // client area in pixels
  bool caretVisible_ = false;
  SDL_Rect caret_{};
  bool magnifying_ = false;
  SDL_Rect magnifiedSource_{};
};

}  // namespace zb
