// Console: the window, its settings, painting, scrolling, the magnifier and
// the end of the program.
#include <algorithm>

#include "console/console.h"
#include "console/console_impl.h"
#include "console/palette.h"

namespace zb {

namespace {
constexpr int32_t kColumns = ScreenBuffer::screenSize.columns;
constexpr int32_t kRows = ScreenBuffer::screenSize.rows;
// Pixel scroll only while the window's bottom edge is this far above the
// screen's bottom (pixels).
constexpr int32_t kPixelScrollMargin = 32;
}  // namespace

bool Console::IsOpen() const { return impl_->open; }

void Console::SetConfigLookup(ConfigLookup lookup) { impl_->config = std::move(lookup); }

void Console::LoadDisplaySettings() {
  DisplaySettings& s = impl_->settings;
  s = ReadDisplaySettings(impl_->config, impl_->platform.window().WorkArea());
  impl_->colourTable = s.colourTable;
  impl_->text.ApplyColours(s.textAttr, s.coloursLocked);
  impl_->magnifyFactor = s.magnifyFactor;
}

void Console::OpenConsoleWindow() {
  impl_->pendingExit.ThrowIfAny();
  if (impl_->open) return;
  LoadDisplaySettings();
  const DisplaySettings& s = impl_->settings;
  WindowRequest request;
  request.title = impl_->title;
  request.fontFace = s.fontFace;
  request.charWidth = s.charWidth;
  request.charHeight = s.charHeight;
  request.columns = kColumns;
  request.rows = kRows;
  request.maximized = s.maximized;
  CellMetrics metrics;
  // Without a window the program still runs and speaks; only drawing stops.
  impl_->shown = impl_->platform.window().Create(request, metrics);
  if (impl_->shown) impl_->metrics = metrics;
  impl_->metrics.cellWidth = std::max(impl_->metrics.cellWidth, 1);
  impl_->metrics.cellHeight = std::max(impl_->metrics.cellHeight, 1);
  impl_->text.CreateBuffer();
  impl_->open = true;
  impl_->detached = false;
  RepaintWindow();
  impl_->keyboard.SetBrailleMode(s.brailleMode);
}

void Console::DrawCells(int32_t row, int32_t first, int32_t end) {
  if (!impl_->open || !impl_->shown || impl_->magnifying) return;
  if (impl_->repaintPending) return;  // the repaint at the end of the write covers it
  impl_->DrawRuns(row, first, end);
  if (!impl_->painting) impl_->Present();
}

void Console::Impl::Present() {
  if (batchDepth > 0) {
    presentPending = true;
    return;
  }
  platform.window().Present();
}

void Console::Impl::EndBatch() {
  const bool repaint = repaintPending, present = presentPending;
  repaintPending = presentPending = false;
  if (repaint) {
    owner.RepaintWindow();
  } else if (present && open && shown) {
    platform.window().Present();
  }
}

// One DrawRun per run of cells with the same attribute byte.
void Console::Impl::DrawRuns(int32_t row, int32_t first, int32_t end) {
  const ScreenBuffer& screen = text.buffer();
  const TextWindow& w = screen.textWindow();
  const int32_t bufferRow = w.top + row;
  first = std::max(first, 0) + w.left;
  end = std::min(end + w.left, kColumns);
  if (bufferRow < 0 || bufferRow >= kRows) return;
  const uint8_t* chars = screen.charsFrom(bufferRow, 0);
  const uint8_t* attrs = screen.attrsFrom(bufferRow, 0);
  Window& window = platform.window();
  for (int32_t column = first; column < end;) {
    const uint8_t attr = attrs[column];
    int32_t runEnd = column + 1;
    while (runEnd < end && attrs[runEnd] == attr) ++runEnd;
    const uint8_t fg = PaletteIndexOf(colourTable, attr & 0x0F);
    const uint8_t bg = PaletteIndexOf(colourTable, attr >> 4);
    const std::string_view text(reinterpret_cast<const char*>(chars + column),
                                static_cast<size_t>(runEnd - column));
    window.DrawRun(column, bufferRow, text, Palette[fg], Palette[bg], fg, bg);
    column = runEnd;
  }
}

void Console::Impl::Paint(const PixelRect& area) {
  if (!open || !shown || magnifying) return;
  const int64_t cw = metrics.cellWidth, ch = metrics.cellHeight;
  const int64_t right = int64_t{area.x} + area.width;
  const int64_t bottom = int64_t{area.y} + area.height;
  const int32_t firstColumn = static_cast<int32_t>(std::max<int64_t>(0, area.x / cw));
  const int32_t endColumn = static_cast<int32_t>(std::min<int64_t>(kColumns, (right + cw - 1) / cw));
  const int32_t firstRow = static_cast<int32_t>(std::max<int64_t>(0, area.y / ch));
  const int32_t endRow = static_cast<int32_t>(std::min<int64_t>(kRows, (bottom + ch - 1) / ch));
  const TextWindow& w = text.textWindow();
  painting = true;
  for (int32_t row = firstRow; row < endRow; ++row)
    DrawRuns(row - w.top, firstColumn - w.left, endColumn - w.left);
  painting = false;
  Present();
}

void Console::RepaintWindow() {
  impl_->Paint(PixelRect{0, 0, kColumns * impl_->metrics.cellWidth,
                         kRows * impl_->metrics.cellHeight});
}

void Console::ScrollDisplay() {
  if (!impl_->open || !impl_->shown || impl_->magnifying) return;
  Window& window = impl_->platform.window();
  if (impl_->settings.pixelScroll && window.ActiveAndAboveBottom(kPixelScrollMargin)) {
    if (impl_->repaintPending) return;
    const TextWindow& w = impl_->text.textWindow();
    const Rgb fill = ColourOf(impl_->colourTable, impl_->text.textAttr() >> 4);
    window.ScrollUpOneRow(w.left, w.top, w.right - w.left + 1, w.bottom - w.top + 1, fill);
    impl_->Present();
    return;
  }
  // Within a write, one repaint at its end shows every scroll it made.
  if (impl_->batchDepth > 0) {
    impl_->repaintPending = true;
    return;
  }
  RepaintWindow();
}

// The magnifier shows the capture taken when the button went down, with the
// captured pixel under the mouse kept under the mouse.
void Console::Impl::ShowMagnified(int32_t x, int32_t y) {
  const int32_t factor = std::max(magnifyFactor, 1);
  const int32_t width = kColumns * metrics.cellWidth;
  const int32_t height = kRows * metrics.cellHeight;
  x = std::clamp(x, 0, width);
  y = std::clamp(y, 0, height);
  const PixelRect source{x - x / factor, y - y / factor, width / factor, height / factor};
  platform.window().ShowMagnified(source);
}

void Console::CloseConsole() {
  Impl& m = *impl_;
  if (m.open && !m.closing) {
    m.closing = true;
    m.keyboard.DiscardKeys();
    m.detached = true;
    m.platform.window().Destroy();
    m.open = false;
    m.shown = false;
    m.text.ReleaseBuffer();
    m.closing = false;
  }
  throw ProgramExit{0};
}

void Console::ShutDownStep() {
  if (!impl_->open) return;
  impl_->platform.window().SetTitle("Programa terminado");
  // From now on no console handler runs: keys, Ctrl+Break and the close
  // request are left alone until the process ends.
  impl_->detached = true;
}

}  // namespace zb
