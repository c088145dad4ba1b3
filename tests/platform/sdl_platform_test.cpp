// The window backend on SDL's offscreen or dummy video driver: real drawing
// into the window's texture, real SDL event queue.
#include "platform/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/text_encoding.h"

namespace zb {
namespace {

constexpr Rgb kBlack{0, 0, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kWhite{255, 255, 255};
constexpr int32_t kCellWidth = 10, kCellHeight = 20;

// Packs a colour as opaque ARGB, so that kRed becomes 0xFFFF0000 and can be compared with whole
// pixels.
uint32_t Argb(Rgb colour) { return 0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b; }

// A display that is named but cannot be reached, or none named, is no window:
// the program starts in the terminal instead of an invisible window.
// A key silences speech within two device buffers (the one being filled and
// the one a sound server still holds), so no playable rate may get a buffer
// longer than 12 ms; 22050 Hz and up keep the usual size.
TEST(SdlAudioBuffer, LastsAtMost12MsAtEveryRate) {
  for (uint32_t rate : {2000u, 5000u, 8000u, 11025u, 22050u, 44100u, 384000u}) {
    const uint16_t frames = SdlBufferFrames(rate);
    // Cross-multiplying keeps the check exact: frames / rate <= 12 / 1000 without a division that
    // rounds.
    EXPECT_LE(uint64_t{frames} * 1000, uint64_t{12} * rate) << rate << " Hz";
    EXPECT_GE(frames, 16) << rate << " Hz";
  }
  // 64 frames at 8000 Hz last 8 ms, while 128 would last 16 ms. At 11025 Hz, 128 frames last about
  // 11.6 ms and still fit.
  EXPECT_EQ(SdlBufferFrames(8000), 64);
  EXPECT_EQ(SdlBufferFrames(11025), 128);
  EXPECT_EQ(SdlBufferFrames(22050), kSdlBufferFrames);
  EXPECT_EQ(SdlBufferFrames(44100), kSdlBufferFrames);
}

TEST(SdlPlatformStart, NoWindowWithoutAReachableDisplay) {
  // A driver named here, such as offscreen, would let SDL start without any display, and a Wayland
  // display would be another way to get a window.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  for (const char* display : {":9999", ""}) {
    SCOPED_TRACE(display);
    setenv("DISPLAY", display, 1);
    EXPECT_EQ(SdlPlatform::Create(), nullptr);
  }
}

// Opens an 80 by 25 cell window, 800 by 500 pixels, for each test. Tests feed it raw SDL events
// and read back either the translated events or the drawn pixels.
class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps a driver that the environment already names and otherwise picks offscreen. Both
    // variables must be set before Create, because SDL reads them when it starts.
    setenv("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER")
                                                             : "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_ = SdlPlatform::Create();
    ASSERT_NE(platform_, nullptr);
    WindowRequest request;
    request.title = Utf8ToCp1252("Valdorim — teste");
    request.fontFace = "Lucida Console";
    request.charWidth = kCellWidth;
    request.charHeight = kCellHeight;
    ASSERT_TRUE(platform_->window().Create(request, metrics_));
  }

  // Empties the queue. Tests that count events or expect a particular one first call this to
  // discard what opening the window queued, such as the Expose.
  std::vector<Event> Drain() {
    std::vector<Event> events;
    Event event;
    while (platform_->PollEvent(event)) events.push_back(event);
    return events;
  }

  // How many pixels of the cell area have exactly `colour`.
  int CountColour(int32_t column, int32_t row, int32_t columns, Rgb colour) {
    std::vector<uint32_t> pixels;
    PixelRect area{column * kCellWidth, row * kCellHeight, columns * kCellWidth, kCellHeight};
    EXPECT_TRUE(platform_->sdlWindow().ReadPixels(area, pixels));
    int count = 0;
    for (uint32_t pixel : pixels) count += pixel == Argb(colour);
    return count;
  }

  // The modifiers travel inside the event, as SDL reports them, so a test sets them for each key
  // without touching SDL's global keyboard state.
  void PushKey(SDL_Keycode symbol, SDL_Scancode position, uint16_t mods, bool down = true) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = symbol;
    event.key.keysym.scancode = position;
    event.key.keysym.mod = mods;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means that it was filtered out,
    // and a negative value is an error.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Cuts text that is too long for SDL's fixed array and always terminates it.
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  std::unique_ptr<SdlPlatform> platform_;
  CellMetrics metrics_;
};

TEST_F(SdlPlatformTest, CreatesCellsOfTheRequestedSizeAndAsksForAPaint) {
  EXPECT_EQ(metrics_.cellWidth, kCellWidth);
  EXPECT_EQ(metrics_.cellHeight, kCellHeight);
  EXPECT_GT(metrics_.ascent, 0);
  EXPECT_LE(metrics_.ascent, kCellHeight);
  // Without this flag the size checks in the loop would pass unnoticed if no Expose came at all.
  bool exposed = false;
  for (const Event& event : Drain()) {
    if (event.type == EventType::Expose) {
      exposed = true;
      EXPECT_EQ(event.width, 80 * kCellWidth);
      EXPECT_EQ(event.height, 25 * kCellHeight);
    }
  }
  EXPECT_TRUE(exposed);
}

TEST_F(SdlPlatformTest, DrawsRunsWithOpaqueBackgroundAndScrolls) {
  Window& window = platform_->window();
  window.DrawRun(0, 1, "  ", kWhite, kBlue, 15, 1);
  // In code page 1252 each of the two letters is one byte, so they fill columns 2 and 3.
  window.DrawRun(2, 1, Utf8ToCp1252("MÃ"), kRed, kBlack, 4, 0);
  window.Present();
  EXPECT_EQ(CountColour(0, 1, 2, kBlue), 2 * kCellWidth * kCellHeight);
  EXPECT_GT(CountColour(2, 1, 1, kRed), 10);  // the glyph's strokes
  EXPECT_GT(CountColour(3, 1, 1, kRed), 10);  // an accented capital
  EXPECT_EQ(CountColour(0, 0, 4, kBlue), 0);

  // Row 1 moves up to row 0, so the blue cells are now counted there, and the freed row 24 is
  // filled with white.
  window.ScrollUpOneRow(0, 0, 80, 25, kWhite);
  EXPECT_EQ(CountColour(0, 0, 2, kBlue), 2 * kCellWidth * kCellHeight);
  EXPECT_GT(CountColour(2, 0, 1, kRed), 10);
  EXPECT_EQ(CountColour(0, 24, 80, kWhite), 80 * kCellWidth * kCellHeight);
}

TEST_F(SdlPlatformTest, MagnifierLeavesTheCellsAlone) {
  Window& window = platform_->window();
  window.DrawRun(0, 0, "A", kWhite, kBlue, 15, 1);
  window.CaptureForMagnifier();
  // The rectangle spans x 700 to 1100 and y 400 to 650, beyond the 800 by 500 window.
  window.ShowMagnified(PixelRect{700, 400, 400, 250});  // partly outside: clipped
  window.DrawRun(1, 0, "B", kWhite, kBlue, 15, 1);
  window.EndMagnifier();
  // One cell has 200 pixels, so more than 200 blue ones prove that both cells are there, including
  // the one drawn while the magnifier was showing.
  EXPECT_GT(CountColour(0, 0, 2, kBlue), kCellWidth * kCellHeight);
}

// Six SDL events become seven: Ctrl+Enter down gives KeyDown and Char, its release KeyUp, Alt+Left
// SysKeyDown, the "x" nothing, the release of Left KeyUp, and "ão" one Char per letter.
TEST_F(SdlPlatformTest, KeysBecomeKeyDownCharAndKeyUp) {
  Drain();
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL);
  PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, false);
  PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LALT);
  PushText("x");  // Alt held: no character
  PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, 0, false);
  PushText("ão");
  std::vector<Event> events = Drain();
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].type, EventType::KeyDown);
  EXPECT_EQ(events[0].key, vk::Return);
  EXPECT_EQ(events[1].type, EventType::Char);
  EXPECT_EQ(events[1].character, 10);  // Ctrl+Enter
  EXPECT_EQ(events[2].type, EventType::KeyUp);
  EXPECT_EQ(events[3].type, EventType::SysKeyDown);
  EXPECT_EQ(events[3].key, vk::Left);
  EXPECT_EQ(events[4].type, EventType::KeyUp);
  EXPECT_EQ(events[5].character, 0xE3);
  EXPECT_EQ(events[6].character, 'o');
  // The last key event carried no modifiers, which cleared the Alt set by the earlier one.
  EXPECT_FALSE(platform_->modifiers().alt);
}

TEST_F(SdlPlatformTest, ModifiersFollowTheEventsTaken) {
  Drain();
  PushKey(SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL | KMOD_LSHIFT);
  Event event;
  // The modifiers are checked only after the event is taken, since they describe the key being
  // handled and not the keyboard at that moment.
  ASSERT_TRUE(platform_->PollEvent(event));
  EXPECT_TRUE(platform_->modifiers().ctrl);
  EXPECT_TRUE(platform_->modifiers().shift);
}

TEST_F(SdlPlatformTest, ClipboardCarriesCodePage1252Text) {
  // The ten letters and spaces take ten bytes here but thirteen in UTF-8, so a missing conversion
  // in one direction would show up as a different string.
  const std::string text = Utf8ToCp1252("pão e maçã");
  ASSERT_TRUE(platform_->clipboard().SetText(text));
  std::string back;
  ASSERT_TRUE(platform_->clipboard().GetText(back));
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace zb
