#include "platform/terminal/terminal_key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/key_translation.h"
#include "platform/text_encoding.h"

namespace zb {
namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kCtrlBackslash = 28;
// Longest escape sequence taken apart; anything longer is noise and dropped.
constexpr size_t kMaxSequence = 32;
constexpr size_t kMaxParams = 4;

using Out = std::vector<DecodedKey>;

Modifiers WithCtrl(Modifiers m) { m.ctrl = true; return m; }
Modifiers WithAlt(Modifiers m) { m.alt = true; return m; }

Modifiers Merge(Modifiers a, Modifiers b) {
  return {a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt, a.altGr || b.altGr};
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
Modifiers FromParameter(uint32_t parameter) {
  if (parameter < 2) return {};
  uint32_t bits = parameter - 1;
  Modifiers m;
  m.shift = bits & 1;
  m.alt = (bits & 2) || (bits & 8);
  m.ctrl = bits & 4;
  return m;
}

void Push(Out& out, EventType type, Modifiers mods, uint32_t key, uint8_t character = 0) {
  DecodedKey decoded;
  decoded.event.type = type;
  decoded.event.key = key;
  decoded.event.character = character;
  decoded.modifiers = mods;
  out.push_back(decoded);
}

// Down (a system key when Alt is held without Ctrl, and F10, as Windows
// reports them), the character unless Alt is held, then up.
void EmitKey(uint32_t vk, Modifiers mods, uint8_t character, Out& out) {
  Push(out, KeyDownEventType(vk, mods), mods, vk);
  if (character != 0 && !mods.alt) Push(out, EventType::Char, mods, 0, character);
  Push(out, EventType::KeyUp, mods, vk);
}

void EmitSpecialKey(uint32_t vk, Modifiers mods, Out& out) {
  EmitKey(vk, mods, TranslateKeyToChar(vk, mods), out);
}

// The virtual key of a printable ASCII byte: letters, digits and the space bar.
uint32_t VirtualKeyOfAscii(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return vk::KeyA + (byte - 'a');
  if (byte >= 'A' && byte <= 'Z') return vk::KeyA + (byte - 'A');
  if (byte >= '0' && byte <= '9') return vk::Key0 + (byte - '0');
  if (byte == ' ') return vk::Space;
  return 0;
}

void EmitPrintable(uint8_t byte, Modifiers mods, Out& out) {
  if (byte >= 'A' && byte <= 'Z') mods.shift = true;
  uint32_t vk = VirtualKeyOfAscii(byte);
  if (vk != 0) {
    EmitKey(vk, mods, byte, out);
  } else if (!mods.alt) {
    // Punctuation has no layout-independent key: only its character.
    Push(out, EventType::Char, mods, 0, byte);
  }
}

// One byte below 128 other than Esc.
void EmitAsciiByte(uint8_t byte, uint8_t eraseByte, Modifiers mods, Out& out) {
  if (byte == 0) {
    EmitKey(vk::Space, WithCtrl(mods), ' ', out);  // Ctrl+Space sends NUL
  } else if (byte == '\t') {
    EmitSpecialKey(vk::Tab, mods, out);
  } else if (byte == '\r') {
    EmitSpecialKey(vk::Return, mods, out);
  } else if (byte == '\n') {
    EmitSpecialKey(vk::Return, WithCtrl(mods), out);  // Ctrl+Enter, Ctrl+J
  } else if (byte == 8 || byte == 127) {
    EmitSpecialKey(vk::Back, byte == eraseByte ? mods : WithCtrl(mods), out);
  } else if (byte <= 26) {
    EmitSpecialKey(vk::KeyA + (byte - 1), WithCtrl(mods), out);
  } else if (byte == kCtrlBackslash) {
    // The terminal's own quit key ends the game as Ctrl+Break does in the
    // window (Ctrl+C is the line editor's copy).
    EmitSpecialKey(vk::Cancel, WithCtrl(mods), out);
  } else if (byte < 32) {
    if (!mods.alt) Push(out, EventType::Char, WithCtrl(mods), 0, byte);  // Ctrl+] ^ _
  } else {
    EmitPrintable(byte, mods, out);
  }
}

// A typed character as the window backend's text input gives it: one with no
// code page 1252 form becomes '?'.
uint8_t TypedCp1252(uint32_t codePoint) {
  uint8_t byte = CodePointToCp1252(codePoint);
  return byte != 0 ? byte : '?';
}

// Terminals report keys that type nothing (keypad, modifiers) with code points
// of the private use area.
bool IsPrivateUse(uint32_t codePoint) { return codePoint >= 0xE000 && codePoint <= 0xF8FF; }

// A key reported by its Unicode code point (CSI u, xterm's modifyOtherKeys).
void EmitCodePoint(uint32_t codePoint, Modifiers mods, uint8_t eraseByte, Out& out) {
  if (codePoint == kEsc) {
    EmitSpecialKey(vk::Escape, mods, out);
  } else if (codePoint < 32 || codePoint == 127) {
    EmitAsciiByte(static_cast<uint8_t>(codePoint), eraseByte, mods, out);
  } else if (codePoint == '\\' && mods.ctrl) {
    EmitAsciiByte(kCtrlBackslash, eraseByte, mods, out);
  } else if (codePoint < 127) {
    uint8_t byte = static_cast<uint8_t>(codePoint);
    uint32_t vk = VirtualKeyOfAscii(byte);
    if (mods.ctrl && vk >= vk::KeyA) {
      EmitKey(vk, mods, static_cast<uint8_t>(byte & 0x1F), out);
    } else if (mods.ctrl) {
      if (vk != 0) EmitKey(vk, mods, 0, out);  // Ctrl+digit makes no character
    } else {
      EmitPrintable(byte, mods, out);
    }
  } else if (!mods.ctrl && !mods.alt && !IsPrivateUse(codePoint)) {
    Push(out, EventType::Char, mods, 0, TypedCp1252(codePoint));
  }
}

struct FinalKey {
  char final;
  uint32_t vk;
  Modifiers mods;
};

// CSI and SS3 sequences ending in a letter (xterm, rxvt, the Linux console).
constexpr std::array<FinalKey, 16> kLetterKeys{{
    {'A', vk::Up, {}}, {'B', vk::Down, {}}, {'C', vk::Right, {}}, {'D', vk::Left, {}},
    {'H', vk::Home, {}}, {'F', vk::End, {}},
    {'P', vk::F1, {}}, {'Q', vk::F1 + 1, {}}, {'R', vk::F1 + 2, {}}, {'S', vk::F1 + 3, {}},
    {'Z', vk::Tab, {true, false, false, false}},
    // rxvt: CSI a..d are Shift+arrows, SS3 a..d Ctrl+arrows (told apart below).
    {'a', vk::Up, {}}, {'b', vk::Down, {}}, {'c', vk::Right, {}}, {'d', vk::Left, {}},
    {'M', vk::Return, {}},  // keypad Enter in application mode
}};

// CSI n ~ : the editing keys and F1..F12 (F5 onwards skip 16 and 22). rxvt
// and the Linux console send Shift+F3..F10 as the numbers after F12 (their
// Shift+F1 and F2 are F11 and F12 themselves), so rxvt's Ctrl+Shift+F9 is
// CSI 33 ^.
struct NumberKey {
  uint16_t number;
  uint32_t vk;
  bool shift = false;
};
constexpr std::array<NumberKey, 28> kNumberKeys{{
    {1, vk::Home},       {2, vk::Insert},      {3, vk::Delete},      {4, vk::End},
    {5, vk::Prior},      {6, vk::Next},        {7, vk::Home},        {8, vk::End},
    {11, vk::F1},        {12, vk::F1 + 1},     {13, vk::F1 + 2},     {14, vk::F1 + 3},
    {15, vk::F1 + 4},    {17, vk::F1 + 5},     {18, vk::F1 + 6},     {19, vk::F1 + 7},
    {20, vk::F1 + 8},    {21, vk::F1 + 9},     {23, vk::F1 + 10},    {24, vk::F1 + 11},
    {25, vk::F1 + 2, true}, {26, vk::F1 + 3, true}, {28, vk::F1 + 4, true},
    {29, vk::F1 + 5, true}, {31, vk::F1 + 6, true}, {32, vk::F1 + 7, true},
    {33, vk::F1 + 8, true}, {34, vk::F1 + 9, true},
}};

struct Parameters {
  std::array<uint32_t, kMaxParams> values{};
  size_t count = 0;
  bool privateMarker = false;
  bool intermediate = false;
  uint32_t Get(size_t i, uint32_t fallback) const {
    return i < count && values[i] != 0 ? values[i] : fallback;
  }
};

Parameters ParseParameters(std::string_view body) {
  Parameters p;
  if (body.empty()) return p;
  p.privateMarker = body.front() >= '<' && body.front() <= '?';
  p.count = 1;
  bool inSubParameter = false;  // kitty's "code:alternate" keeps only the first
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      if (inSubParameter || p.count > kMaxParams) continue;
      uint32_t& v = p.values[p.count - 1];
      v = std::min<uint32_t>(v * 10 + static_cast<uint32_t>(c - '0'), 0x10FFFF);
    } else if (c == ';') {
      ++p.count;
      inSubParameter = false;
    } else if (c == ':') {
      inSubParameter = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      p.intermediate = true;
    }
  }
  p.count = std::min(p.count, kMaxParams);
  return p;
}

const FinalKey* FindLetterKey(char final) {
  for (const FinalKey& entry : kLetterKeys) {
    if (entry.final == final) return &entry;
  }
  return nullptr;
}

const NumberKey* FindNumberKey(uint32_t number) {
  for (const NumberKey& entry : kNumberKeys) {
    if (entry.number == number) return &entry;
  }
  return nullptr;
}

void InterpretCsi(const Parameters& p, char final, Modifiers extra, uint8_t eraseByte,
                  Out& out) {
  if (p.privateMarker || p.intermediate) return;  // reports, mouse: not keys
  if (final == 'u') {
    EmitCodePoint(p.Get(0, 0), Merge(extra, FromParameter(p.Get(1, 1))), eraseByte, out);
    return;
  }
  // rxvt marks Ctrl with '^', Shift with '$', both with '@'.
  Modifiers rxvt;
  if (final == '^' || final == '@') rxvt.ctrl = true;
  if (final == '$' || final == '@') rxvt.shift = true;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    Modifiers mods = Merge(Merge(extra, rxvt), FromParameter(p.Get(1, 1)));
    if (p.Get(0, 0) == 27 && final == '~') {  // xterm modifyOtherKeys: 27;mod;code~
      EmitCodePoint(p.Get(2, 0), mods, eraseByte, out);
    } else if (const NumberKey* key = FindNumberKey(p.Get(0, 0))) {
      if (key->shift) mods.shift = true;
      EmitSpecialKey(key->vk, mods, out);
    }
    return;
  }
  const FinalKey* key = FindLetterKey(final);
  if (key == nullptr) return;
  // "CSI 1;5A" carries the modifier second; some terminals send "CSI 5A".
  uint32_t parameter = p.count >= 2 ? p.Get(1, 1) : p.Get(0, 1);
  Modifiers mods = Merge(Merge(extra, key->mods), FromParameter(parameter));
  if (final >= 'a' && final <= 'd') mods.shift = true;
  EmitSpecialKey(key->vk, mods, out);
}

// rxvt ends Shift+editing keys with '$' (CSI 2$), a byte that is otherwise
// an intermediate; only in key sequences, which have no private marker.
bool IsRxvtShiftFinal(std::string_view s, size_t i) {
  return s[i] == '$' && i > 2 && !(s[2] >= '<' && s[2] <= '?');
}

class SequenceReader {
 public:
  SequenceReader(uint8_t eraseByte, bool final, bool& skipping, Out& out)
      : eraseByte_(eraseByte), final_(final), skipping_(skipping), out_(out) {}

  // Decodes the key at the start of `s` (not empty). Returns the bytes used,
  // or 0 when the key is still incomplete (never when `final_`).
  size_t DecodeOne(std::string_view s, Modifiers extra) {
    uint8_t byte = static_cast<uint8_t>(s[0]);
    if (byte == kEsc) return DecodeEscape(s, extra);
    if (byte < 0x80) {
      EmitAsciiByte(byte, eraseByte_, extra, out_);
      return 1;
    }
    return DecodeUtf8(s, extra);
  }

 private:
  size_t DecodeEscape(std::string_view s, Modifiers extra) {
    if (s.size() == 1) {
      if (!final_) return 0;
      EmitSpecialKey(vk::Escape, extra, out_);
      return 1;
    }
    char second = s[1];
    if (second == '[') return DecodeCsi(s, extra);
    if (second == 'O') return DecodeSs3(s, extra);
    if (extra.alt) {
      // Esc after an Alt prefix is Alt+Esc; rxvt's Alt+arrow (Esc Esc [ A)
      // was taken above.
      EmitSpecialKey(vk::Escape, extra, out_);
      return 1;
    }
    size_t used = DecodeOne(s.substr(1), WithAlt(extra));
    return used == 0 ? 0 : used + 1;
  }

  // The bytes of "Esc <second>" when the rest never came: Alt+<second>.
  size_t AltOfSecond(std::string_view s, Modifiers extra) {
    EmitAsciiByte(static_cast<uint8_t>(s[1]), eraseByte_, WithAlt(extra), out_);
    return 2;
  }

  size_t DecodeCsi(std::string_view s, Modifiers extra) {
    if (s.size() == 2) return final_ ? AltOfSecond(s, extra) : 0;
    if (s[2] == '[') return DecodeLinuxFunctionKey(s, extra);
    for (size_t i = 2; i < s.size(); ++i) {
      uint8_t c = static_cast<uint8_t>(s[i]);
      if ((c >= 0x40 && c <= 0x7E) || IsRxvtShiftFinal(s, i)) {
        if (i <= kMaxSequence) {
          InterpretCsi(ParseParameters(s.substr(2, i - 2)), static_cast<char>(c), extra,
                       eraseByte_, out_);
        }
        return i + 1;
      }
      if (c < 0x20 || c > 0x3F) return i;  // broken off: drop what came so far
    }
    if (s.size() > kMaxSequence && !final_) {
      // Too long to be a key: drop it, and the rest of it when it comes.
      skipping_ = true;
      return s.size();
    }
    return final_ ? s.size() : 0;
  }

  // The Linux console's F1..F5: Esc [ [ A..E.
  size_t DecodeLinuxFunctionKey(std::string_view s, Modifiers extra) {
    if (s.size() < 4) return final_ ? s.size() : 0;
    char letter = s[3];
    if (letter >= 'A' && letter <= 'E') EmitSpecialKey(vk::F1 + (letter - 'A'), extra, out_);
    return 4;
  }

  // Esc O [modifier digits] letter: F1..F4, arrows, Home, End in application mode.
  size_t DecodeSs3(std::string_view s, Modifiers extra) {
    if (s.size() == 2) return final_ ? AltOfSecond(s, extra) : 0;
    size_t i = 2;
    uint32_t parameter = 0;
    while (i < s.size() && i < 5 && s[i] >= '0' && s[i] <= '9') {
      parameter = parameter * 10 + static_cast<uint32_t>(s[i] - '0');
      ++i;
    }
    if (i == s.size()) return final_ ? s.size() : 0;
    const FinalKey* key = FindLetterKey(s[i]);
    if (key != nullptr) {
      Modifiers mods = Merge(Merge(extra, key->mods), FromParameter(parameter));
      if (s[i] >= 'a' && s[i] <= 'd') mods.ctrl = true;
      EmitSpecialKey(key->vk, mods, out_);
    }
    return i + 1;
  }

  size_t DecodeUtf8(std::string_view s, Modifiers extra) {
    uint8_t lead = static_cast<uint8_t>(s[0]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    bool validLead = lead >= 0xC2 && lead <= 0xF4;
    char32_t codePoint = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    size_t i = 1;
    for (; validLead && i < length && i < s.size(); ++i) {
      uint8_t c = static_cast<uint8_t>(s[i]);
      if ((c & 0xC0) != 0x80) break;
      codePoint = (codePoint << 6) | (c & 0x3F);
    }
    if (validLead && i == s.size() && i < length && !final_) return 0;
    bool complete = validLead && i == length;
    bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (!complete || overlong || codePoint > 0x10FFFF) {
      // Not UTF-8: a terminal set to a single-byte code takes the byte as it is.
      EmitChar(lead, extra);
      return 1;
    }
    EmitChar(TypedCp1252(codePoint), extra);
    return length;
  }

  void EmitChar(uint8_t cp1252, Modifiers mods) {
    if (cp1252 != 0 && !mods.alt) Push(out_, EventType::Char, mods, 0, cp1252);
  }

  uint8_t eraseByte_;
  bool final_;
  bool& skipping_;
  Out& out_;
};

// The rest of an overlong sequence: parameter bytes up to its final byte.
size_t SkipSequenceTail(std::string_view s, bool& skipping) {
  size_t i = 0;
  while (i < s.size() && static_cast<uint8_t>(s[i]) >= 0x20 && static_cast<uint8_t>(s[i]) <= 0x3F) {
    ++i;
  }
  if (i == s.size()) return i;
  skipping = false;
  uint8_t c = static_cast<uint8_t>(s[i]);
  return c >= 0x40 && c <= 0x7E ? i + 1 : i;
}

}  // namespace

TerminalKeyDecoder::TerminalKeyDecoder(uint8_t eraseByte) : eraseByte_(eraseByte) {}

void TerminalKeyDecoder::Feed(std::string_view bytes, std::vector<DecodedKey>& out) {
  pending_.append(bytes);
  Decode(false, out);
}

void TerminalKeyDecoder::Flush(std::vector<DecodedKey>& out) { Decode(true, out); }

void TerminalKeyDecoder::Decode(bool final, std::vector<DecodedKey>& out) {
  SequenceReader reader(eraseByte_, final, skipping_, out);
  std::string_view rest = pending_;
  size_t used = skipping_ ? SkipSequenceTail(rest, skipping_) : 0;
  while (used < rest.size()) {
    size_t n = reader.DecodeOne(rest.substr(used), {});
    if (n == 0) break;
    used += n;
  }
  pending_.erase(0, used);
  if (final) skipping_ = false;  // after a silence, what comes is new
}

}  // namespace zb
