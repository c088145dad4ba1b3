/*
 * Draws the console's cells into a texture as large as the whole client area and copies it to the
 * screen, so a repaint needs nothing from the console. Create opens font, window, renderer and
 * textures in that order, and Destroy releases them in reverse. Between calls the render target
 * rests on `cells_`; code that switches it must switch it back, or later drawing lands elsewhere.
 * While the magnifier is on, the screen shows a frozen copy and drawing goes on in `cells_`.
 */
#include "platform/sdl_window.h"

#include <algorithm>
#include <cstdio>

#include "platform/text_encoding.h"

namespace zb {
namespace {

// The caret is a light grey bar drawn over the cells on the screen only.
constexpr SDL_Color kCaretColour{192, 192, 192, 255};
// The smallest size the window can be shrunk to, in cells: with cells of 8 by 16 pixels that is
// 128 by 64.
constexpr int kMinimumColumns = 16, kMinimumRows = 4;

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

SDL_Texture* MakeTarget(SDL_Renderer* renderer, int32_t width, int32_t height) {
  return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                           height);
}

// Takes the pointer by reference to leave it null, so a repeated Destroy or an EndMagnifier
// without a capture finds nothing to free.
void DestroyTexture(SDL_Texture*& texture) {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
}

}  // namespace

SdlWindow::SdlWindow(std::function<void(const Event&)> post) : post_(std::move(post)) {}

SdlWindow::~SdlWindow() { Destroy(); }

bool SdlWindow::Create(const WindowRequest& request, CellMetrics& metrics) {
  // Create may be called while a window is open; the old one must go before its pointers are
  // overwritten.
  Destroy();
  font_ = OpenCellFont(request.fontFace, request.charWidth, request.charHeight);
  // At least one column and one row, so a request for 0 still gives a texture with an area.
  width_ = std::max(1, request.columns) * font_.cellWidth;
  height_ = std::max(1, request.rows) * font_.cellHeight;

  // The window never grows beyond its cells (nor the work area); a maximized
  // console is exactly as large as its cells.
  PixelRect work = WorkArea();
  // Only the window is limited here; the texture keeps all the cells. With cells 1280 pixels wide
  // and a work area of 1024, the window shows the left 1024 pixels, unscaled.
  int shownWidth = work.width > 0 ? std::min(width_, work.width) : width_;
  int shownHeight = work.height > 0 ? std::min(height_, work.height) : height_;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (request.maximized ? SDL_WINDOW_MAXIMIZED : 0);
  window_ = SDL_CreateWindow(Cp1252ToUtf8(request.title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                             SDL_WINDOWPOS_UNDEFINED, shownWidth, shownHeight, flags);
  if (!window_) {
    std::fprintf(stderr, "The window could not be created: %s\n", SDL_GetError());
    CloseCellFont(font_);
    return false;
  }
  SDL_SetWindowMaximumSize(window_, shownWidth, shownHeight);
  SDL_SetWindowMinimumSize(window_, kMinimumColumns * font_.cellWidth,
                           kMinimumRows * font_.cellHeight);
  // Destroy frees whatever part was made and leaves `window_` null, so IsOpen reports false after
  // a failure.
  if (!CreateRenderer() || !CreateSurfaces()) {
    Destroy();
    return false;
  }
  metrics.cellWidth = font_.cellWidth;
  metrics.cellHeight = font_.cellHeight;
  metrics.ascent = font_.baseline;
  metrics.overhang = 0;
  // Text input starts once the window exists, so that the window gets an input
  // context: accented letters and dead keys arrive only through it.
  SDL_StartTextInput();
  SDL_RaiseWindow(window_);
  // Shows the cleared, black cells at once; the Expose posted next makes the console paint its
  // text.
  Present();
  PostFullExpose();
  return true;
}

// Hardware rendering when there is any; SDL's software renderer otherwise.
bool SdlWindow::CreateRenderer() {
  // The cells are themselves a render target, so both attempts ask for a renderer that can draw
  // into textures.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer_) std::fprintf(stderr, "No renderer: %s\n", SDL_GetError());
  return renderer_ != nullptr;
}

bool SdlWindow::CreateSurfaces() {
  cells_ = MakeTarget(renderer_, width_, height_);
  scratch_ = MakeTarget(renderer_, width_, height_);
  if (!cells_ || !scratch_) {
    std::fprintf(stderr, "No drawing surface: %s\n", SDL_GetError());
    return false;
  }
  glyphs_.Build(renderer_, font_.font, font_.cellWidth, font_.cellHeight, font_.baseline);
  // A new target texture holds undefined pixels until it is cleared. The target then stays on
  // `cells_` for the drawing calls.
  SDL_SetRenderTarget(renderer_, cells_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  return true;
}

// The textures go before the renderer, because SDL frees a renderer's textures with it and the
// pointers kept here would dangle.
void SdlWindow::Destroy() {
  glyphs_.Release();
  DestroyTexture(capture_);
  DestroyTexture(scratch_);
  DestroyTexture(cells_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  CloseCellFont(font_);
  caretVisible_ = false;
  magnifying_ = false;
}

bool SdlWindow::IsOpen() const { return window_ != nullptr; }

PixelRect SdlWindow::WorkArea() const {
  // Without a window, as in Create, the first display answers; so it does when SDL returns a
  // negative index for an error.
  int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0, 1024, 734};
  return {usable.x, usable.y, usable.w, usable.h};
}

void SdlWindow::SetTitle(std::string_view cp1252Title) {
  if (window_) SDL_SetWindowTitle(window_, Cp1252ToUtf8(cp1252Title).c_str());
}

void SdlWindow::DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg, Rgb bg,
                        uint8_t, uint8_t) {
  if (!renderer_) return;
  // Cells become pixels here: column 10, row 2 with cells of 8 by 16 starts at 80, 32. The screen
  // changes only at the next Present.
  glyphs_.DrawRun(renderer_, column * font_.cellWidth, row * font_.cellHeight, cp1252Text, fg, bg);
}

// A texture cannot be copied onto itself, so the rows go through `scratch_`.
void SdlWindow::ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows,
                               Rgb fill) {
  if (!renderer_ || columns <= 0 || rows <= 0) return;
  const int32_t cw = font_.cellWidth, ch = font_.cellHeight;
  // With `top` 5 and `rows` 3, rows 6 and 7 move to 5 and 6, and row 7 is filled. A single row has
  // nothing to move and is only filled.
  if (rows > 1) {
    SDL_Rect moved{left * cw, (top + 1) * ch, columns * cw, (rows - 1) * ch};
    SDL_Rect destination{moved.x, top * ch, moved.w, moved.h};
    SDL_SetRenderTarget(renderer_, scratch_);
    SDL_RenderCopy(renderer_, cells_, &moved, &moved);
    SDL_SetRenderTarget(renderer_, cells_);
    SDL_RenderCopy(renderer_, scratch_, &moved, &destination);
  }
  SDL_Rect freed{left * cw, (top + rows - 1) * ch, columns * cw, ch};
  SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, 255);
  SDL_RenderFillRect(renderer_, &freed);
}

// A null `source` takes the whole texture. A smaller one is stretched to the client area, which is
// what magnifies it.
void SdlWindow::ShowOnScreen(SDL_Texture* texture, const SDL_Rect* source) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The back buffer's contents are undefined after a present, so each call draws the full picture
  // again.
  SDL_RenderClear(renderer_);
  SDL_Rect whole{0, 0, width_, height_};
  SDL_RenderCopy(renderer_, texture, source, &whole);
  if (caretVisible_ && !magnifying_) {
    SDL_SetRenderDrawColor(renderer_, kCaretColour.r, kCaretColour.g, kCaretColour.b, 255);
    SDL_RenderFillRect(renderer_, &caret_);
  }
  SDL_RenderPresent(renderer_);
  SDL_SetRenderTarget(renderer_, cells_);
}

// While the magnifier is on, the screen keeps showing its frozen picture;
// what is drawn meanwhile appears when it ends.
void SdlWindow::Present() {
  if (!renderer_) return;
  if (magnifying_) {
    ShowOnScreen(capture_, &magnifiedSource_);
  } else {
    ShowOnScreen(cells_, nullptr);
  }
}

void SdlWindow::Refresh() { Present(); }

// SDL's window position and size leave out the borders, so the bottom border is added. On a screen
// 1080 high starting at 0, with a margin of 40, the lower edge must lie above 1040.
bool SdlWindow::ActiveAndAboveBottom(int32_t margin) const {
  if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) return false;
  int x = 0, y = 0, width = 0, height = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &width, &height);
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);  // 0 when unknown
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) {
    return false;
  }
  return y + height + bottom < screen.y + screen.h - margin;
}

void SdlWindow::ShowCaret(int32_t x, int32_t y, int32_t width, int32_t height) {
  caretVisible_ = true;
  caret_ = {x, y, width, height};
  Present();
}

void SdlWindow::HideCaret() {
  if (!caretVisible_) return;
  caretVisible_ = false;
  Present();
}

void SdlWindow::CaptureForMagnifier() {
  if (!renderer_) return;
  // A capture made while the magnifier is already on reuses the texture and replaces the picture.
  // If no texture can be made, `magnifying_` stays off and ShowMagnified does nothing.
  if (!capture_) capture_ = MakeTarget(renderer_, width_, height_);
  if (!capture_) return;
  SDL_SetRenderTarget(renderer_, capture_);
  SDL_RenderCopy(renderer_, cells_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, cells_);
  magnifying_ = true;
  magnifiedSource_ = {0, 0, width_, height_};
}

// The source is clipped to the picture so that a rectangle near the right or
// bottom edge does not stretch undefined pixels.
void SdlWindow::ShowMagnified(const PixelRect& source) {
  if (!magnifying_) return;
  SDL_Rect whole{0, 0, width_, height_};
  SDL_Rect wanted = ToSdl(source);
  // In a picture 640 wide, a source at 600 with width 80 is cut to width 40. A source wholly
  // outside shows the whole picture.
  if (!SDL_IntersectRect(&wanted, &whole, &magnifiedSource_)) magnifiedSource_ = whole;
  Present();
}

void SdlWindow::EndMagnifier() {
  DestroyTexture(capture_);
  magnifying_ = false;
  Present();
}

uint32_t SdlWindow::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

// The textures still exist but their contents are gone, so `cells_` is cleared, not recreated. The
// frozen picture is lost too, which ends the magnifier.
void SdlWindow::RenderTargetsLost() {
  if (!renderer_) return;
  SDL_SetRenderTarget(renderer_, cells_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (magnifying_) EndMagnifier();
  PostFullExpose();
}

void SdlWindow::PostFullExpose() {
  Event expose;
  expose.type = EventType::Expose;
  expose.width = width_;
  expose.height = height_;
  post_(expose);
}

// Reads `cells_`, so neither caret nor magnifier appears. Rows are packed without padding: pixel
// x, y of the area is at y * width + x.
bool SdlWindow::ReadPixels(const PixelRect& area, std::vector<uint32_t>& argb) {
  if (!renderer_ || area.width <= 0 || area.height <= 0) return false;
  argb.assign(static_cast<size_t>(area.width) * static_cast<size_t>(area.height), 0);
  SDL_Rect rect = ToSdl(area);
  SDL_SetRenderTarget(renderer_, cells_);
  return SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                              area.width * 4) == 0;
}

}  // namespace zb
