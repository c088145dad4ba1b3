// The window: opening, its settings, painting, scrolling, the magnifier and
// the end of the program.
#include "console/console_window.h"

#include <algorithm>

#include "console/palette.h"
#include "console/pending_exit.h"
#include "console/text_screen.h"
#include "platform/configuration.h"
#include "platform/program_exit.h"
#include "platform/text_encoding.h"

namespace zb {

namespace {
constexpr int32_t kColumns = ScreenBuffer::screenSize.columns;
constexpr int32_t kRows = ScreenBuffer::screenSize.rows;
// Pixel scroll only while the window's bottom edge is this far above the
// screen's bottom (pixels).
constexpr int32_t kPixelScrollMargin = 32;
constexpr size_t kTitleCapacity = 79;  // bytes

std::string TitleFromProgramPath(const std::string& programPath) {
  std::string title = Utf8ToCp1252(programPath);
  if (title.size() > kTitleCapacity) title.resize(kTitleCapacity);
  return title;
}
}  // namespace

ConsoleWindow::ConsoleWindow(Platform& platform, Configuration& configuration,
                             TextScreen& screen, WindowKeys& keys, const PendingExit& pendingExit)
    : platform_(platform),
      configuration_(configuration),
      screen_(screen),
      keys_(keys),
      pendingExit_(pendingExit),
      title_(TitleFromProgramPath(configuration.paths().programPath)) {}

// Everything but the font sizes derived from the work area, which waits
// for the window.
void ConsoleWindow::LoadDisplaySettings() {
  settings_ = ReadDisplaySettings([this](std::string_view section, std::string_view key) {
    return configuration_.FindConfigValue(section, key);
  });
  colourTable_ = settings_.colourTable;
  screen_.ApplyColours(settings_.textAttr, settings_.coloursLocked);
  magnifyFactor_ = settings_.magnifyFactor;
}

void ConsoleWindow::OpenConsoleWindow() {
  pendingExit_.ThrowIfAny();
  if (open_) return;
  LoadDisplaySettings();
  screen_.CreateBuffer();
  open_ = true;
  detached_ = false;
  // A refusal of the mode is spoken; that speech's waits make the window.
  keys_.SetBrailleMode(settings_.brailleMode);
}

void ConsoleWindow::EnsureWindow() {
  if (!open_ || windowMade_ || closing_) return;
  windowMade_ = true;
  Window& window = platform_.window();
  SizeFontToWorkArea(settings_, window.WorkArea());
  WindowRequest request;
  request.title = title_;
  request.fontFace = settings_.fontFace;
  request.charWidth = settings_.charWidth;
  request.charHeight = settings_.charHeight;
  request.columns = kColumns;
  request.rows = kRows;
  request.maximized = settings_.maximized;
  CellMetrics metrics;
  // Without a window the program still runs and speaks; only drawing stops.
  shown_ = window.Create(request, metrics);
  if (shown_) metrics_ = metrics;
  metrics_.cellWidth = std::max(metrics_.cellWidth, 1);
  metrics_.cellHeight = std::max(metrics_.cellHeight, 1);
  // Everything written so far is in the buffer only.
  RepaintWindow();
}

void ConsoleWindow::DrawCells(int32_t row, int32_t first, int32_t end) {
  if (!Drawable()) return;
  if (repaintPending_) return;  // the repaint at the end of the write covers it
  DrawRuns(row, first, end);
  if (!painting_) Present();
}

void ConsoleWindow::Present() {
  if (batchDepth_ > 0) {
    presentPending_ = true;
    return;
  }
  platform_.window().Present();
}

void ConsoleWindow::EndUpdate() {
  if (--batchDepth_ > 0) return;
  const bool repaint = repaintPending_, present = presentPending_;
  repaintPending_ = presentPending_ = false;
  if (repaint) {
    RepaintWindow();
  } else if (present && open_ && shown_) {
    platform_.window().Present();
  }
}

// One DrawRun per run of cells with the same attribute byte.
void ConsoleWindow::DrawRuns(int32_t row, int32_t first, int32_t end) {
  const ScreenBuffer& screen = screen_.buffer();
  const TextWindow& w = screen.textWindow();
  const int32_t bufferRow = w.top + row;
  first = std::max(first, 0) + w.left;
  end = std::min(end + w.left, kColumns);
  if (bufferRow < 0 || bufferRow >= kRows) return;
  const uint8_t* chars = screen.charsFrom(bufferRow, 0);
  const uint8_t* attrs = screen.attrsFrom(bufferRow, 0);
  Window& window = platform_.window();
  for (int32_t column = first; column < end;) {
    const uint8_t attr = attrs[column];
    int32_t runEnd = column + 1;
    while (runEnd < end && attrs[runEnd] == attr) ++runEnd;
    const uint8_t fg = PaletteIndexOf(colourTable_, attr & 0x0F);
    const uint8_t bg = PaletteIndexOf(colourTable_, attr >> 4);
    const std::string_view text(reinterpret_cast<const char*>(chars + column),
                                static_cast<size_t>(runEnd - column));
    window.DrawRun(column, bufferRow, text, Palette[fg], Palette[bg], fg, bg);
    column = runEnd;
  }
}

void ConsoleWindow::Paint(const PixelRect& area) {
  if (!Drawable()) return;
  const int64_t cw = metrics_.cellWidth, ch = metrics_.cellHeight;
  const int64_t right = int64_t{area.x} + area.width;
  const int64_t bottom = int64_t{area.y} + area.height;
  const int32_t firstColumn = static_cast<int32_t>(std::max<int64_t>(0, area.x / cw));
  const int32_t endColumn = static_cast<int32_t>(std::min<int64_t>(kColumns, (right + cw - 1) / cw));
  const int32_t firstRow = static_cast<int32_t>(std::max<int64_t>(0, area.y / ch));
  const int32_t endRow = static_cast<int32_t>(std::min<int64_t>(kRows, (bottom + ch - 1) / ch));
  const TextWindow& w = screen_.textWindow();
  painting_ = true;
  for (int32_t row = firstRow; row < endRow; ++row)
    DrawRuns(row - w.top, firstColumn - w.left, endColumn - w.left);
  painting_ = false;
  Present();
}

void ConsoleWindow::RepaintWindow() {
  Paint(PixelRect{0, 0, kColumns * metrics_.cellWidth, kRows * metrics_.cellHeight});
}

void ConsoleWindow::ScrollDisplay() {
  if (!Drawable()) return;
  Window& window = platform_.window();
  if (settings_.pixelScroll && window.ActiveAndAboveBottom(kPixelScrollMargin)) {
    if (repaintPending_) return;
    const TextWindow& w = screen_.textWindow();
    const Rgb fill = ColourOf(colourTable_, screen_.textAttr() >> 4);
    window.ScrollUpOneRow(w.left, w.top, w.right - w.left + 1, w.bottom - w.top + 1, fill);
    Present();
    return;
  }
  // Within a write, one repaint at its end shows every scroll it made.
  if (batchDepth_ > 0) {
    repaintPending_ = true;
    return;
  }
  RepaintWindow();
}

void ConsoleWindow::Beep() { platform_.audio().Beep(); }

// The magnifier shows the capture taken when the button went down, with the
// captured pixel under the mouse kept under the mouse.
void ConsoleWindow::ShowMagnified(int32_t x, int32_t y) {
  const int32_t factor = std::max(magnifyFactor_, 1);
  const int32_t width = kColumns * metrics_.cellWidth;
  const int32_t height = kRows * metrics_.cellHeight;
  x = std::clamp(x, 0, width);
  y = std::clamp(y, 0, height);
  const PixelRect source{x - x / factor, y - y / factor, width / factor, height / factor};
  platform_.window().ShowMagnified(source);
}

void ConsoleWindow::CloseConsole() {
  if (open_ && !closing_) {
    closing_ = true;
    keys_.DiscardKeys();
    detached_ = true;
    if (windowMade_) platform_.window().Destroy();
    open_ = false;
    windowMade_ = false;
    shown_ = false;
    screen_.ReleaseBuffer();
    closing_ = false;
  }
  throw ProgramExit{0};
}

void ConsoleWindow::ShutDownStep() {
  if (!open_) return;
  EnsureWindow();  // retitling needs the window, even where nothing waited yet
  platform_.window().SetTitle("Programa terminado");
  // From now on no console handler runs: keys, Ctrl+Break and the close
  // request are left alone until the process ends.
  detached_ = true;
}

}  // namespace zb
