#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/text_encoding.h"

namespace zb {
namespace {

// The caret is a light grey bar drawn over the cells on the screen only.
constexpr SDL_Color kCaretColour{192, 192, 192, 255};
constexpr int kMinimumColumns = 16, kMinimumRows = 4;

SDL_Rect ToSdl(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

void FreeSurface(SDL_Surface*& surface) {
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
}

// The cells use the window surface's own pixel format when the glyphs can be
// drawn into it (32 bits, 8 bits a channel), so that showing them is a plain
// copy of memory.
Uint32 CellFormatFor(SDL_Surface* screen) {
  if (screen) {
    const SDL_PixelFormat& f = *screen->format;
    if (f.BytesPerPixel == 4 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0) return f.format;
  }
  return SDL_PIXELFORMAT_RGB888;
}

// Copies a rectangle of `surface`, clipped to it, out as ARGB8888.
bool ReadArgb(SDL_Surface* surface, const PixelRect& area, std::vector<uint32_t>& argb) {
  if (!surface || area.width <= 0 || area.height <= 0) return false;
  SDL_Rect wanted = ToSdl(area), whole{0, 0, surface->w, surface->h}, inside{};
  if (!SDL_IntersectRect(&wanted, &whole, &inside) || inside.w != wanted.w ||
      inside.h != wanted.h) {
    return false;
  }
  argb.assign(static_cast<size_t>(area.width) * static_cast<size_t>(area.height), 0);
  const auto* first = static_cast<const uint8_t*>(surface->pixels) +
                      static_cast<ptrdiff_t>(area.y) * surface->pitch +
                      static_cast<ptrdiff_t>(area.x) * surface->format->BytesPerPixel;
  return SDL_ConvertPixels(area.width, area.height, surface->format->format, first,
                           surface->pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                           area.width * 4) == 0;
}

// The largest cell of which the whole grid fits in `area`, at least one pixel.
int32_t LargestCell(int32_t area, int32_t cells) {
  return std::max<int32_t>(1, area / std::max<int32_t>(1, cells));
}

// A requested size (0: from the font) bounded by the largest that fits.
int32_t Bounded(int32_t requested, int32_t largest) {
  return requested > 0 ? std::min(requested, largest) : 0;
}

// The rectangles as the window surface holds them: the system is never asked
// to show pixels beyond it (the X server refuses such a request with an error
// that ends the program).
std::vector<SDL_Rect> ClippedTo(const std::vector<SDL_Rect>& rects, const SDL_Surface& screen) {
  std::vector<SDL_Rect> clipped;
  const SDL_Rect whole{0, 0, screen.w, screen.h};
  for (const SDL_Rect& rect : rects) {
    SDL_Rect inside{};
    if (SDL_IntersectRect(&rect, &whole, &inside)) clipped.push_back(inside);
  }
  return clipped;
}

}  // namespace

SdlWindow::SdlWindow(std::function<void(const Event&)> post) : post_(std::move(post)) {}

SdlWindow::~SdlWindow() {
  if (fontsLoading_.joinable()) fontsLoading_.join();
  Destroy();
}

void SdlWindow::DeferCreationToFirstWait(std::shared_ptr<FontConfiguration> fonts) {
  deferCreation_ = true;
  if (fonts && !fontsLoading_.joinable()) fonts_ = std::move(fonts);
  if (!fontsLoading_.joinable() && !fonts_)
    fontsLoading_ = std::thread([this] { fonts_ = LoadFontConfiguration(); });
}

bool SdlWindow::Create(const WindowRequest& request, CellMetrics& metrics) {
  Destroy();
  if (fontsLoading_.joinable()) fontsLoading_.join();
  OpenFontForDisplay(request);
  fonts_.reset();  // the font is open: fontconfig's lists are not needed again
  width_ = std::max(1, request.columns) * font_.cellWidth;
  height_ = std::max(1, request.rows) * font_.cellHeight;
  metrics.cellWidth = font_.cellWidth;
  metrics.cellHeight = font_.cellHeight;
  metrics.ascent = font_.baseline;
  metrics.overhang = 0;
  if (deferCreation_) {
    pending_ = true;
    pendingRequest_ = request;
    return true;
  }
  return CreateNow(request);
}

void SdlWindow::CreatePending() {
  if (!pending_) return;
  pending_ = false;
  CreateNow(pendingRequest_);
}

bool SdlWindow::CreateNow(const WindowRequest& request) {
  // The window never grows beyond its cells (nor the work area); a maximized
  // console is exactly as large as its cells.
  PixelRect work = WorkArea();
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
  if (!CreateCells()) {
    Destroy();
    return false;
  }
  // Text input starts once the window exists, so that the window gets an input
  // context: accented letters and dead keys arrive only through it.
  SDL_StartTextInput();
  SDL_RaiseWindow(window_);
  Present();
  PostFullExpose();
  return true;
}

// Cells are no larger than the display can hold: the whole grid fits on its
// work area, however wide or high a cell the configuration asks for.
void SdlWindow::OpenFontForDisplay(const WindowRequest& request) {
  const PixelRect work = WorkArea();
  const int32_t widest = LargestCell(work.width, request.columns);
  const int32_t highest = LargestCell(work.height, request.rows);
  font_ = OpenCellFont(request.fontFace, Bounded(request.charWidth, widest),
                       Bounded(request.charHeight, highest), fonts_.get());
  if (font_.cellWidth <= widest && font_.cellHeight <= highest) return;
  // A width taken from a high font's advance can still be too wide.
  const int32_t width = std::min(font_.cellWidth, widest);
  const int32_t height = std::min(font_.cellHeight, highest);
  CloseCellFont(font_);
  font_ = OpenCellFont(request.fontFace, width, height, fonts_.get());
}

// The window's own surface is shown through the system directly (shared
// memory on X) rather than through a renderer, whose every present copies the
// whole frame. A user's SDL_FRAMEBUFFER_ACCELERATION setting still wins.
bool SdlWindow::CreateCells() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (!screen) std::fprintf(stderr, "No window surface: %s\n", SDL_GetError());
  cells_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, CellFormatFor(screen));
  if (!cells_) {
    std::fprintf(stderr, "No drawing surface: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetSurfaceBlendMode(cells_, SDL_BLENDMODE_NONE);
  SDL_FillRect(cells_, nullptr, SDL_MapRGB(cells_->format, 0, 0, 0));
  glyphs_.Build(font_.font, font_.cellWidth, font_.cellHeight, font_.baseline);
  DamageCells({0, 0, width_, height_});
  return true;
}

void SdlWindow::Destroy() {
  pending_ = false;
  glyphs_.Release();
  FreeSurface(capture_);
  FreeSurface(cells_);
  shownOn_ = nullptr;
  damage_.Clear();
  if (window_) SDL_DestroyWindow(window_);  // frees the window surface
  window_ = nullptr;
  CloseCellFont(font_);
  caretVisible_ = false;
  magnifying_ = false;
}

bool SdlWindow::IsOpen() const { return window_ != nullptr || pending_; }

PixelRect SdlWindow::WorkArea() const {
  if (workAreaBeforeVideo_ && SDL_WasInit(SDL_INIT_VIDEO) == 0) return *workAreaBeforeVideo_;
  int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {0, 0, 1024, 734};
  return {usable.x, usable.y, usable.w, usable.h};
}

void SdlWindow::SetTitle(std::string_view cp1252Title) {
  if (pending_) pendingRequest_.title = std::string(cp1252Title);
  if (window_) SDL_SetWindowTitle(window_, Cp1252ToUtf8(cp1252Title).c_str());
}

void SdlWindow::DamageCells(const SDL_Rect& rect) {
  SDL_Rect whole{0, 0, width_, height_}, inside{};
  if (SDL_IntersectRect(&rect, &whole, &inside)) damage_.Add(inside);
}

void SdlWindow::DrawRun(int32_t column, int32_t row, std::string_view cp1252Text, Rgb fg, Rgb bg,
                        uint8_t, uint8_t) {
  if (!cells_ || cp1252Text.empty()) return;
  const int32_t x = column * font_.cellWidth, y = row * font_.cellHeight;
  glyphs_.DrawRun(cells_, x, y, cp1252Text, fg, bg);
  const int64_t runWidth = static_cast<int64_t>(cp1252Text.size()) * font_.cellWidth;
  DamageCells({x, y, static_cast<int>(std::min<int64_t>(runWidth, width_)), font_.cellHeight});
}

// The rows move up within the cell surface, one line of pixels at a time from
// the top so that nothing is overwritten before it is moved.
void SdlWindow::ScrollUpOneRow(int32_t left, int32_t top, int32_t columns, int32_t rows,
                               Rgb fill) {
  if (!cells_ || columns <= 0 || rows <= 0) return;
  const int32_t cw = font_.cellWidth, ch = font_.cellHeight;
  SDL_Rect wanted{left * cw, top * ch, columns * cw, rows * ch}, whole{0, 0, width_, height_};
  SDL_Rect area{};
  if (!SDL_IntersectRect(&wanted, &whole, &area)) return;
  auto* pixels = static_cast<uint8_t*>(cells_->pixels);
  const size_t bytes = static_cast<size_t>(area.w) * 4;
  for (int32_t y = area.y; y < area.y + area.h - ch; ++y) {
    uint8_t* to = pixels + static_cast<ptrdiff_t>(y) * cells_->pitch + area.x * 4;
    std::memmove(to, to + static_cast<ptrdiff_t>(ch) * cells_->pitch, bytes);
  }
  SDL_Rect freed{area.x, std::max(area.y, area.y + area.h - ch), area.w, std::min(ch, area.h)};
  SDL_FillRect(cells_, &freed, SDL_MapRGB(cells_->format, fill.r, fill.g, fill.b));
  DamageCells(area);
}

// Copies the damaged cells to the screen with the caret over them.
void SdlWindow::ShowCells(SDL_Surface* screen) {
  for (const SDL_Rect& rect : damage_.Rects()) {
    SDL_Rect place = rect;
    SDL_BlitSurface(cells_, &rect, screen, &place);
    SDL_Rect caretPart{};
    if (caretVisible_ && SDL_IntersectRect(&caret_, &rect, &caretPart)) {
      SDL_FillRect(screen, &caretPart,
                   SDL_MapRGB(screen->format, kCaretColour.r, kCaretColour.g, kCaretColour.b));
    }
  }
}

void SdlWindow::ShowMagnifiedPicture(SDL_Surface* screen) {
  SDL_Rect whole{0, 0, width_, height_};
  SDL_BlitScaled(capture_, &magnifiedSource_, screen, &whole);
}

// Only what changed since the last Present reaches the screen. A new window
// surface (after a resize) gets everything, and any part of it beyond the
// cells is black.
void SdlWindow::Present() {
  if (!window_ || !cells_) return;
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (!screen) return;
  if (screen != shownOn_) {
    if (screen->w > width_ || screen->h > height_) SDL_FillRect(screen, nullptr, 0);
    shownOn_ = screen;
    damage_.Add({0, 0, std::max(width_, screen->w), std::max(height_, screen->h)});
  }
  if (damage_.Empty()) return;
  if (magnifying_ && capture_) {
    ShowMagnifiedPicture(screen);
    SDL_UpdateWindowSurface(window_);
  } else {
    ShowCells(screen);
    const std::vector<SDL_Rect> shown = ClippedTo(damage_.Rects(), *screen);
    if (!shown.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
    }
  }
  damage_.Clear();
}

// Exposure or a resize: the whole client area is shown again.
void SdlWindow::Refresh() {
  shownOn_ = nullptr;
  Present();
}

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

// The old caret's place shows the cells again; the new one shows the bar.
void SdlWindow::ShowCaret(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (caretVisible_) DamageCells(caret_);
  caretVisible_ = true;
  caret_ = {x, y, width, height};
  DamageCells(caret_);
  Present();
}

void SdlWindow::HideCaret() {
  if (!caretVisible_) return;
  caretVisible_ = false;
  DamageCells(caret_);
  Present();
}

void SdlWindow::CaptureForMagnifier() {
  if (!cells_) return;
  FreeSurface(capture_);
  capture_ = SDL_DuplicateSurface(cells_);
  if (!capture_) return;
  SDL_SetSurfaceBlendMode(capture_, SDL_BLENDMODE_NONE);
  magnifying_ = true;
  magnifiedSource_ = {0, 0, width_, height_};
}

// The source is clipped to the picture so that a rectangle near the right or
// bottom edge does not stretch undefined pixels.
void SdlWindow::ShowMagnified(const PixelRect& source) {
  if (!magnifying_) return;
  SDL_Rect whole{0, 0, width_, height_};
  SDL_Rect wanted = ToSdl(source);
  if (!SDL_IntersectRect(&wanted, &whole, &magnifiedSource_)) magnifiedSource_ = whole;
  DamageCells(whole);
  Present();
}

void SdlWindow::EndMagnifier() {
  FreeSurface(capture_);
  magnifying_ = false;
  DamageCells({0, 0, width_, height_});
  Present();
}

uint32_t SdlWindow::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void SdlWindow::PostFullExpose() {
  Event expose;
  expose.type = EventType::Expose;
  expose.width = width_;
  expose.height = height_;
  post_(expose);
}

bool SdlWindow::ReadPixels(const PixelRect& area, std::vector<uint32_t>& argb) {
  return ReadArgb(cells_, area, argb);
}

bool SdlWindow::ReadScreen(const PixelRect& area, std::vector<uint32_t>& argb) {
  return ReadArgb(window_ ? SDL_GetWindowSurface(window_) : nullptr, area, argb);
}

}  // namespace zb
