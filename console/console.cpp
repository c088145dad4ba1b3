// Console: construction and the text device (writing, cursor, clearing and
// colours over the screen buffer).
#include "console/console.h"

#include <algorithm>

#include "console/console_impl.h"
#include "platform/text_encoding.h"

namespace zb {

namespace {

constexpr size_t kTitleCapacity = 79;  // bytes

std::string TitleFromProgramPath(const std::string& programPath) {
  std::string title = Utf8ToCp1252(programPath);
  if (title.size() > kTitleCapacity) title.resize(kTitleCapacity);
  return title;
}

}  // namespace

Console::Impl::Impl(Console& console, Platform& platformRef, const Paths& pathsRef)
    : owner(console),
      platform(platformRef),
      paths(pathsRef),
      title(TitleFromProgramPath(pathsRef.programPath)),
      outBuffer(console),
      inBuffer(console),
      out(&outBuffer),
      in(&inBuffer) {
  // Every output statement is shown at once.
  out.setf(std::ios::unitbuf);
  // An exit while a line is read (Ctrl+Break, a closed window) leaves the
  // stream as the exception it is.
  in.exceptions(std::ios::badbit);
}

Console::Console(Platform& platform, const Paths& paths)
    : impl_(std::make_unique<Impl>(*this, platform, paths)) {}

Console::~Console() = default;

Platform& Console::platform() { return impl_->platform; }
const Paths& Console::paths() const { return impl_->paths; }
std::ostream& Console::out() { return impl_->out; }
std::istream& Console::in() { return impl_->in; }
const TextWindow& Console::textWindow() const { return impl_->screen.textWindow(); }

namespace {
// Defers the window's updates to the end of a write, however it ends.
class DrawingBatch {
 public:
  explicit DrawingBatch(Console::Impl& impl) : impl_(impl) { ++impl_.batchDepth; }
  ~DrawingBatch() {
    if (--impl_.batchDepth == 0) impl_.EndBatch();
  }
  DrawingBatch(const DrawingBatch&) = delete;
  DrawingBatch& operator=(const DrawingBatch&) = delete;

 private:
  Console::Impl& impl_;
};
}  // namespace

void Console::WriteText(const uint8_t* text, uint16_t length) {
  OpenConsoleWindow();
  DrawingBatch batch(*impl_);
  impl_->screen.Write(text, length, impl_->textAttr, *impl_);
}

void Console::WriteText(std::string_view text) {
  OpenConsoleWindow();  // may load the display settings, and with them the colours
  WriteTextInAttr(text, impl_->textAttr);
}

void Console::WriteTextInAttr(std::string_view text, uint8_t attr) {
  OpenConsoleWindow();
  DrawingBatch batch(*impl_);
  constexpr size_t kPiece = 65535;
  do {
    const size_t piece = std::min(text.size(), kPiece);
    impl_->screen.Write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(piece),
                        attr, *impl_);
    text.remove_prefix(piece);
  } while (!text.empty());
}

uint8_t Console::textAttr() const { return impl_->textAttr; }
bool Console::coloursLocked() const { return impl_->coloursLocked; }
const std::array<uint8_t, 16>& Console::colourTable() const { return impl_->colourTable; }
int32_t Console::magnifyFactor() const { return impl_->magnifyFactor; }
int32_t Console::brailleMode() const { return impl_->brailleMode; }

void Console::WriteChar(uint8_t byte) { WriteText(&byte, 1); }

void Console::MoveCursor(int32_t column, int32_t row) {
  // Saturating, so that INT32_MIN does not wrap on the way to 0-based.
  const auto zeroBased = [](int32_t value) { return value <= 0 ? 0 : value - 1; };
  impl_->screen.MoveCursorClamped(zeroBased(column), zeroBased(row));
}

int32_t Console::CursorColumn() const { return impl_->screen.cursorColumn() + 1; }
int32_t Console::CursorRow() const { return impl_->screen.cursorRow() + 1; }

void Console::ClearScreen() {
  OpenConsoleWindow();
  impl_->screen.ClearAll(impl_->textAttr);
  impl_->screen.HomeCursor();
  RepaintWindow();
}

void Console::ClearToLineEnd() {
  OpenConsoleWindow();
  ScreenBuffer& screen = impl_->screen;
  screen.ClearCells(screen.cursorRow(), screen.cursorColumn(), screen.width(), impl_->textAttr);
  DrawCells(screen.cursorRow(), screen.cursorColumn(), ScreenBuffer::screenSize.columns);
}

void Console::SetTextColour(uint8_t colour) {
  OpenConsoleWindow();
  uint8_t& attr = impl_->textAttr;
  if (!impl_->coloursLocked) attr = static_cast<uint8_t>((attr & 0xF0) | (colour & 0x0F));
}

void Console::SetBackColour(uint8_t colour) {
  OpenConsoleWindow();
  uint8_t& attr = impl_->textAttr;
  if (!impl_->coloursLocked) attr = static_cast<uint8_t>((attr & 0x0F) | ((colour * 16) & 0xF0));
}

namespace {
bool InsideScreen(const ScreenBuffer& screen, int32_t row, int32_t column) {
  return screen.exists() && row >= 1 && row <= ScreenBuffer::screenSize.rows &&
         column >= 1 && column <= 80;
}
}  // namespace

uint8_t Console::ScreenCharAt(int32_t row, int32_t column) const {
  const ScreenBuffer& screen = impl_->screen;
  if (!InsideScreen(screen, row, column)) return 0x20;
  const TextWindow& w = screen.textWindow();
  return screen.charAt(w.top + row - 1, w.left + column - 1);
}

uint8_t Console::ScreenAttrAt(int32_t row, int32_t column) const {
  const ScreenBuffer& screen = impl_->screen;
  if (!InsideScreen(screen, row, column)) return 0;
  const TextWindow& w = screen.textWindow();
  return screen.attrAt(w.top + row - 1, w.left + column - 1);
}

void Console::SetBrailleKeys(BrailleKeys* braille) { impl_->braille = braille; }

void Console::SetHistoryKeys(HistoryKeys* history) { impl_->history = history; }

void Console::SetBrailleDisplay(BrailleDisplay* display) { impl_->brailleView.SetDisplay(display); }
void Console::ConnectBrailleDisplay() { impl_->brailleView.Connect(); }
BrailleFocus* Console::SetBrailleFocus(BrailleFocus* focus) {
  return impl_->brailleView.SetFocus(focus);
}
std::optional<int32_t> Console::TakeBrailleRoute() { return impl_->brailleView.TakeRoute(); }
void Console::RefreshBraille() { impl_->brailleView.Refresh(); }

void Console::SetBrailleMode(int32_t mode) {
  if (impl_->braille != nullptr) {
    impl_->braille->SetBrailleMode(mode);
    return;
  }
  StoreBrailleMode(mode);
}

void Console::StoreBrailleMode(int32_t mode) { impl_->brailleMode = mode > 2 ? 1 : std::max(mode, 0); }

}  // namespace zb
