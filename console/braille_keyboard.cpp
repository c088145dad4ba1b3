#include "console/braille_keyboard.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/keyboard.h"
#include "platform/event_pump.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace zb {

namespace {

constexpr uint8_t kSpaceKey = 0x20;
constexpr uint8_t kSpaceBit = 64;
constexpr uint8_t kDotBits = 63;
constexpr uint32_t kToneRate = 11025;
constexpr size_t kHeaderSize = 44;
constexpr size_t kToneImageSize = 11071;
constexpr uint16_t kToneMs = 200;
constexpr uint8_t kLow = 0x60, kHigh = 0xA0, kSilence = 0x80;
constexpr uint8_t kCapitalSign = '{', kNumberSign = '#', kEndNumbers = '~';

// Characters by six-dot pattern (bit 0 = dot 1 ... bit 5 = dot 6).
const std::string& BrailleTable() {
  static const std::string table = Utf8ToCp1252(
      " a,b'k;l"
      "^cifímsp"
      "~e:h*o!r"
      "¬djgãntq"
      "ýâ?ê-u\"v"
      "{îõàóxèç"
      "$ûÿü}z=á"
      "_ôwï#yúé");
  return table;
}

uint8_t ChordBit(uint8_t virtualKey) {
  switch (virtualKey) {
    case 'F': return 1;
    case 'D': return 2;
    case 'S': return 4;
    case 'J': return 8;
    case 'K': return 16;
    case 'L': return 32;
    case kSpaceKey: return kSpaceBit;
    default: return 0;
  }
}

// Writes the low `size` bytes of `value`, least significant first, as WAV fields require; the
// caller must have sized the vector already.
void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

void PutText(std::vector<uint8_t>& bytes, size_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// Cycles of a low then a high half-period, each written one byte long so the
// next cycle overwrites the overlap; whole cycles only, the last byte silent.
ToneImage MakeToneImage(uint16_t frequencyHz) {
  ToneImage tone;
  tone.bytes.assign(kToneImageSize, 0);
  if (frequencyHz == 0) return tone;
  // The cap keeps the period at one sample or more.
  const uint32_t f = std::min<uint32_t>(frequencyHz, kToneRate);
  const uint32_t period = kToneRate / f;
  const uint32_t half = period / 2;
  uint8_t* data = tone.bytes.data() + kHeaderSize;
  uint32_t next = 0;
  for (uint32_t k = 0;; ++k) {
    // Each start is worked out from k, not by adding the truncated period, so rounding does not
    // build up. At 800 Hz the period is 11025 / 800 = 13, yet the cycles start at 0, 13, 27, 41.
    const uint32_t start = static_cast<uint32_t>(uint64_t{k} * kToneRate / f);
    next = start;
    // At 800 Hz the loop ends at start 10969, which becomes the data length. At 1 Hz it ends at
    // once and the length stays 0.
    if (kHeaderSize + start > kToneRate - period) break;
    std::fill_n(data + start, half + 1, kLow);
    std::fill_n(data + start + half, period - half + 1, kHigh);
  }
  tone.dataLength = next;
  if (next > 0) data[next - 1] = kSilence;
  PutText(tone.bytes, 0, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the data.
  PutLe(tone.bytes, 4, next + 36, 4);
  PutText(tone.bytes, 8, "WAVEfmt ");
  PutLe(tone.bytes, 16, 16, 4);
  PutLe(tone.bytes, 20, 1, 2);  // PCM
  PutLe(tone.bytes, 22, 1, 2);  // mono
  PutLe(tone.bytes, 24, kToneRate, 4);
  PutLe(tone.bytes, 28, kToneRate, 4);
  PutLe(tone.bytes, 32, 1, 2);
  PutLe(tone.bytes, 34, 8, 2);
  PutText(tone.bytes, 36, "data");
  PutLe(tone.bytes, 40, next, 4);
  return tone;
}

BrailleKeyboard::BrailleKeyboard(Platform& platform, Keyboard& keyboard, EventPump& pump)
    : platform_(platform), keyboard_(keyboard), pump_(pump) {}

bool BrailleKeyboard::BrailleKeyDown(uint8_t virtualKey) {
  const uint8_t bit = ChordBit(virtualKey);
  if (bit == 0) return false;
  chord_ |= bit;
  // `chord_` gathers every key since the last character, while `held_` loses each key on release,
  // so keys may be let go one by one without changing the chord.
  held_ |= bit;
  return true;
}

bool BrailleKeyboard::BrailleKeyUp(uint8_t virtualKey) {
  const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
  if (platform_.modifiers().ctrl || !(letter || virtualKey == kSpaceKey)) {
    ClearSigns();
    return false;
  }
  held_ &= static_cast<uint8_t>(~ChordBit(virtualKey));
  if (held_ != 0) return true;
  uint8_t c = 0;
  bool typed = true;
  if (chord_ == kSpaceBit) {
    c = ' ';
    ClearSigns();
  } else if (chord_ > kSpaceBit) {
    // The space bar with dots gives a control code: with m, CR; with h, BS.
    c = static_cast<uint8_t>(BrailleTable()[chord_ & kDotBits]) & 0x1F;
    ClearSigns();
  } else {
    c = static_cast<uint8_t>(BrailleTable()[chord_]);
    if (keyboard_.brailleMode() == 2) typed = ApplySigns(c);
  }
  if (typed) keyboard_.QueueKeyCode(c);  // a full queue drops it
  chord_ = 0;
  return true;
}

bool BrailleKeyboard::ApplySigns(uint8_t& c) {
  if (numberMode_) {
    // Digits are settled before capitals, so a pending capital cannot touch them: after the number
    // sign, c gives '3' and j gives '0'.
    if (c == '\'') c = '.';
    else if (c >= 'a' && c <= 'i') c = static_cast<uint8_t>('1' + (c - 'a'));
    else if (c == 'j') c = '0';
    else if (c == kEndNumbers) numberMode_ = false;
  }
  if ((oneCapital_ || capitalLock_) && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
  if (c == kNumberSign) {
    numberMode_ = true;
    return false;
  }
  if (c == kCapitalSign) {
    // A second capital sign with no character between them locks capitals until ClearSigns; a
    // single one lasts for the next typed character.
    if (oneCapital_) capitalLock_ = true;
    oneCapital_ = true;
    return false;
  }
  oneCapital_ = false;
  return true;
}

void BrailleKeyboard::ClearSigns() {
  oneCapital_ = false;
  capitalLock_ = false;
  numberMode_ = false;
}

// The mode is in force before its tones sound: a switch pressed again while
// they sound (their pause lets keys in) starts from it, and its tones follow
// the ones sounding instead of cutting into them.
void BrailleKeyboard::SetBrailleMode(int32_t mode) {
  mode = mode > 2 ? 1 : std::max(mode, 0);
  const int32_t previous = keyboard_.brailleMode();
  if (mode == 0) {
    chord_ = 0;
    held_ = 0;
    ClearSigns();
    keyboard_.StoreBrailleMode(0);
    if (modeListener_) modeListener_(0);
    if (previous != 0) QueueTone(100);
    SoundQueuedTones();
    return;
  }
  if (!platform_.ReportsKeyReleases()) {
    if (explainRefusal_)
      explainRefusal_(Utf8ToCp1252(
          "Teclado braille indisponível: este terminal não informa quando as teclas são "
          "soltas, e sem isso os acordes não se formam. Use a janela gráfica para digitar em "
          "braille: lá, Control mais Shift mais F11 liga o teclado braille, e Control mais "
          "Shift mais F12 o desliga."));
    return;
  }
  keyboard_.StoreBrailleMode(mode);
  if (modeListener_) modeListener_(mode);
  QueueTone(800);
  QueueTone(mode == 1 ? 1600 : 400);
  SoundQueuedTones();
}

// Presses faster than their tones are all announced, up to a bound: past
// it, further tones are dropped (the modes still change).
void BrailleKeyboard::QueueTone(uint16_t frequencyHz) {
  if (queuedTones_.size() < kMaxQueuedTones) queuedTones_.push_back(frequencyHz);
}

// Only the outermost call sounds them; one made from inside a tone's pause
// has queued its own and returns.
void BrailleKeyboard::SoundQueuedTones() {
  if (soundingTones_) return;
  soundingTones_ = true;
  struct Done {
    BrailleKeyboard& keyboard;
    ~Done() {
      keyboard.soundingTones_ = false;
      keyboard.queuedTones_.clear();  // the program may be ending inside a pause
    }
  } done{*this};
  while (!queuedTones_.empty()) {
    const uint16_t frequencyHz = queuedTones_.front();
    queuedTones_.pop_front();
    SoundTone(frequencyHz);
  }
}

void BrailleKeyboard::SoundTone(uint16_t frequencyHz) {
  if (toneListener_) toneListener_(frequencyHz);
  StartTone(frequencyHz);
  pump_.Pause(kToneMs);
  StopTone();
}

void BrailleKeyboard::StartTone(uint16_t frequencyHz) {
  StopTone();
  tone_ = MakeToneImage(frequencyHz);
  if (tone_.dataLength == 0) return;
  platform_.audio().PlayLoop(tone_.bytes.data() + kHeaderSize, tone_.dataLength, kToneRate);
}

void BrailleKeyboard::StopTone() {
  if (tone_.bytes.empty()) return;
  platform_.audio().PlayLoop(nullptr, 0, kToneRate);
  tone_ = ToneImage{};
}

}  // namespace zb
