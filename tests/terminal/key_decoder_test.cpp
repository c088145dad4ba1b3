/*
 * Feeds terminal byte sequences to TerminalKeyDecoder and compares the resulting events, written
 * out as short text, with the expected text. One table of cases is run twice, first with whole
 * sequences and then cut in two at each possible byte. Its entries resolve without Flush; input
 * that stays ambiguous or incomplete until a silence has its own tests, as do noise, the erase
 * byte and key-up events.
 */
#include "platform/terminal/terminal_key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zb {
namespace {

// Keys without a name here come out as their number, so virtual key 3 reads "vk3" in the expected
// texts.
std::string KeyName(uint32_t key) {
  static const std::map<uint32_t, std::string> kNames{
      {vk::Back, "Back"},   {vk::Tab, "Tab"},     {vk::Return, "Enter"}, {vk::Escape, "Esc"},
      {vk::Space, "Space"}, {vk::Prior, "PgUp"},  {vk::Next, "PgDn"},    {vk::End, "End"},
      {vk::Home, "Home"},   {vk::Left, "Left"},   {vk::Up, "Up"},        {vk::Right, "Right"},
      {vk::Down, "Down"},   {vk::Insert, "Ins"},  {vk::Delete, "Del"}};
  if (auto it = kNames.find(key); it != kNames.end()) return it->second;
  if (key >= vk::F1 && key <= vk::F12) return "F" + std::to_string(key - vk::F1 + 1);
  // Letter and digit keys have the codes of their ASCII capitals and digits, so the cast gives the
  // name.
  if (key >= vk::KeyA && key < vk::KeyA + 26) return std::string(1, static_cast<char>(key));
  if (key >= vk::Key0 && key < vk::Key0 + 10) return std::string(1, static_cast<char>(key));
  return "vk" + std::to_string(key);
}

// Key-downs as "[sys ][C-][A-][S-]Name", characters as "#code"; key-ups are
// checked to pair with their downs and left out.
std::string Describe(const std::vector<DecodedKey>& keys) {
  std::string text;
  // Holds the latest key-down. A key-up with another code adds "unpaired-up" to the text and so
  // breaks the comparison; its modifiers are not compared here.
  uint32_t down = 0;
  for (const DecodedKey& k : keys) {
    std::string item;
    const Modifiers& m = k.modifiers;
    // Modifiers are written for key-downs only. A capital Z therefore reads "S-Z #90", with the
    // shift on the key and not on the character.
    std::string mods = std::string(m.ctrl ? "C-" : "") + (m.alt ? "A-" : "") + (m.shift ? "S-" : "");
    switch (k.event.type) {
      case EventType::KeyDown:
      case EventType::SysKeyDown:
        item = (k.event.type == EventType::SysKeyDown ? "sys " : "") + mods + KeyName(k.event.key);
        down = k.event.key;
        break;
      case EventType::Char:
        item = "#" + std::to_string(k.event.character);
        break;
      case EventType::KeyUp:
        if (k.event.key != down) item = "unpaired-up " + KeyName(k.event.key);
        break;
      default:
        item = "other";
    }
    if (item.empty()) continue;
    if (!text.empty()) text += ' ';
    text += item;
  }
  return text;
}

// Does not flush, so bytes the decoder is still holding at the end add nothing to the text.
std::string Decode(std::string_view bytes, uint8_t eraseByte = 127) {
  TerminalKeyDecoder decoder(eraseByte);
  std::vector<DecodedKey> keys;
  decoder.Feed(bytes, keys);
  return Describe(keys);
}

struct Case {
  // A string with its own length, because one case is a single zero byte; that literal needs the s
  // suffix to keep it.
  std::string bytes;
  std::string expected;
};

const std::vector<Case>& Cases() {
  using namespace std::string_literals;
  // In the xterm forms the modifier number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl:
  // "\x1b[24;6~" has 6 = 1 + 1 + 4, Ctrl+Shift+F12. "sys" marks Alt without Ctrl, and F10 without
  // Ctrl. Literals such as "\x1b" "a" are split because a hex escape would otherwise take in the
  // following a or 1 as another digit.
  static const std::vector<Case> kCases{
      // Plain and control bytes.
      {"a", "A #97"},
      {"Z", "S-Z #90"},
      {"7", "7 #55"},
      {" ", "Space #32"},
      {",", "#44"},
      {"\r", "Enter #13"},
      {"\n", "C-Enter #10"},
      {"\t", "Tab #9"},
      {"\x7f", "Back #8"},
      {"\x08", "C-Back #127"},
      {"\x01", "C-A #1"},
      {"\x03", "C-C #3"},
      {"\x1a", "C-Z #26"},
      {"\x00"s, "C-Space #32"},
      // Ctrl+\, the terminal's quit key, is Ctrl+Break (virtual key 3).
      {"\x1c", "C-vk3 #3"},
      {"\x1b[28;5u", "C-vk3 #3"},
      {"\x1b[92;5u", "C-vk3 #3"},
      {"\x1d", "#29"},
      // Function keys: xterm, SS3, the VT220 numbers, the Linux console.
      {"\x1bOP", "F1"},
      {"\x1b[11~", "F1"},
      {"\x1b[[A", "F1"},
      {"\x1b[[E", "F5"},
      {"\x1bOS", "F4"},
      {"\x1b[15~", "F5"},
      {"\x1b[21~", "sys F10"},
      {"\x1b[24~", "F12"},
      {"\x1b[1;5P", "C-F1"},
      {"\x1b[1;2P", "S-F1"},
      {"\x1b[1;3S", "sys A-F4"},
      {"\x1b[15;5~", "C-F5"},
      {"\x1b[21;5~", "C-F10"},
      {"\x1b[24;6~", "C-S-F12"},
      {"\x1b[23;7~", "C-A-F11"},
      // Ctrl+Shift+F9, F11, F12 (the braille and review chords): xterm and
      // tmux, then rxvt (Shift+F9 is its F19).
      {"\x1b[20;6~", "C-S-F9"},
      {"\x1b[23;6~", "C-S-F11"},
      {"\x1b[33^", "C-S-F9"},
      {"\x1b[33~", "S-F9"},
      {"\x1b[23@", "C-S-F11"},
      {"\x1b[24@", "C-S-F12"},
      {"\x1b[25~", "S-F3"},
      {"\x1b[34~", "sys S-F10"},
      {"\x1bO5P", "C-F1"},
      // Editing keys.
      {"\x1b[2~", "Ins"},
      {"\x1b[2;2~", "S-Ins"},
      {"\x1b[2;5~", "C-Ins"},
      {"\x1b[3~", "Del"},
      {"\x1b[5~", "PgUp"},
      {"\x1b[5;5~", "C-PgUp"},
      {"\x1b[6~", "PgDn"},
      {"\x1b[H", "Home"},
      {"\x1b[1~", "Home"},
      {"\x1b[7~", "Home"},
      {"\x1bOH", "Home"},
      {"\x1b[F", "End"},
      {"\x1b[4~", "End"},
      {"\x1b[Z", "S-Tab #9"},
      // Arrows with modifiers, in xterm's and rxvt's forms.
      {"\x1b[A", "Up"},
      {"\x1bOB", "Down"},
      {"\x1b[1;5C", "C-Right"},
      {"\x1b[1;3D", "sys A-Left"},
      {"\x1b[1;2A", "S-Up"},
      {"\x1bOa", "C-Up"},
      {"\x1b[b", "S-Down"},
      {"\x1b[5^", "C-PgUp"},
      {"\x1b[2$", "S-Ins"},
      {"\x1b\x1b[C", "sys A-Right"},
      // Alt as an Esc prefix.
      {"\x1b" "a", "sys A-A"},
      {"\x1b" "1", "sys A-1"},
      {"\x1b\x01", "C-A-A"},
      {"\x1b\x7f", "sys A-Back"},
      {"\x1b,", ""},
      // UTF-8 to code page 1252; other text and malformed bytes.
      {"\xc3\xa3", "#227"},
      {"\xc3\xa9", "#233"},
      {"\xc3\x87", "#199"},
      {"\xe2\x82\xac", "#128"},
      {"\xf0\x9f\x98\x80", "#63"},  // no code page 1252 form: '?'
      {"\xe2\x86\x92", "#63"},
      {"\x1b[8594u", "#63"},
      {"\x1b[57399u", ""},  // a key that types nothing
      {"\xe9" "a", "#233 A #97"},
      {"\xc0\xaf", "#192 #175"},
      // Keys reported as code points (CSI u, modifyOtherKeys).
      {"\x1b[97;5u", "C-A #1"},
      {"\x1b[27;5;13~", "C-Enter #10"},
      {"\x1b[27;7;48~", "C-A-0"},
      // Terminal reports and mouse: not keys.
      {"\x1b[?1;2c", ""},
      {"\x1b[<0;1;1M", ""},
  };
  return kCases;
}

TEST(TerminalKeyDecoder, DecodesSequencesIntoKeysWithModifiers) {
  // PrintToString escapes the control bytes, so a failure message does not send raw sequences to
  // the terminal.
  for (const Case& c : Cases()) EXPECT_EQ(Decode(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

TEST(TerminalKeyDecoder, ReadsSplitAtAnyByteGiveTheSameKeys) {
  for (const Case& c : Cases()) {
    // "\x1b[A" is cut after its first and second byte; one-byte cases have no cut and are passed
    // over.
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      TerminalKeyDecoder decoder;
      // Both feeds append to the same list, so it makes no difference which of them delivers a
      // key.
      std::vector<DecodedKey> keys;
      decoder.Feed(std::string_view(c.bytes).substr(0, cut), keys);
      decoder.Feed(std::string_view(c.bytes).substr(cut), keys);
      EXPECT_EQ(Describe(keys), c.expected) << testing::PrintToString(c.bytes) << " cut " << cut;
      // Bytes left over here would be joined to the next input and change its meaning.
      EXPECT_FALSE(decoder.HasPending());
    }
  }
}

TEST(TerminalKeyDecoder, EscWaitsForSilenceBeforeItIsTheEscKey) {
  TerminalKeyDecoder decoder;
  std::vector<DecodedKey> keys;
  // A lone Esc byte may be the key itself or the start of a sequence, so no key is reported yet.
  decoder.Feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.HasPending());

  // A letter right after it is Alt+letter ...
  decoder.Feed("x", keys);
  EXPECT_EQ(Describe(keys), "sys A-X");

  // ... but after the silence, Esc and then the letter.
  keys.clear();
  decoder.Feed("\x1b", keys);
  // Flush stands in for the silence. Without it the same two feeds would give Alt+X, as above.
  decoder.Flush(keys);
  decoder.Feed("x", keys);
  EXPECT_EQ(Describe(keys), "Esc #27 X #120");
  EXPECT_FALSE(decoder.HasPending());
}

TEST(TerminalKeyDecoder, FlushResolvesWhatNeverCompleted) {
  // An unfinished "\x1b[" sequence is dropped, but "\x1bO" becomes Alt with a capital O, hence the
  // Shift, and a lone UTF-8 lead byte becomes the character of its own value, 0xc3 = 195.
  const std::vector<Case> cases{
      {"\x1b\x1b", "sys A-Esc"},
      {"\x1bO", "sys A-S-O"},
      {"\x1b[", ""},
      {"\x1b[1;5", ""},
      {"\xc3", "#195"},
  };
  for (const Case& c : cases) {
    TerminalKeyDecoder decoder;
    std::vector<DecodedKey> keys;
    decoder.Feed(c.bytes, keys);
    decoder.Flush(keys);
    EXPECT_EQ(Describe(keys), c.expected) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(decoder.HasPending());
  }
}

TEST(TerminalKeyDecoder, NoiseIsDroppedAndDecodingGoesOn) {
  // The "A" is the final byte of the overlong sequence and disappears with it; only the "a" after
  // it is typed.
  std::string overlong = "\x1b[" + std::string(200, '1') + "A" + "a";
  EXPECT_EQ(Decode(overlong), "A #97");
  TerminalKeyDecoder decoder;
  std::vector<DecodedKey> keys;
  // The 204 bytes go in as 29 pieces of seven and a last piece holding just the "a", so the
  // decoder has to remember across feeds that it is inside a sequence.
  for (size_t at = 0; at < overlong.size(); at += 7) {
    decoder.Feed(std::string_view(overlong).substr(at, 7), keys);
  }
  EXPECT_EQ(Describe(keys), "A #97");
  EXPECT_EQ(Decode("\x1b[1;5\x1b[A"), "Up");  // a sequence broken off by the next one
}

TEST(TerminalKeyDecoder, TheEraseByteDecidesWhichBackspaceIsPlain) {
  // With 8 as the erase byte the two results change places: under the default of 127, "\x7f" is
  // the plain one.
  EXPECT_EQ(Decode("\x08", 8), "Back #8");
  EXPECT_EQ(Decode("\x7f", 8), "C-Back #127");
}

TEST(TerminalKeyDecoder, EveryKeyDownIsFollowedByItsKeyUpWithTheSameModifiers) {
  TerminalKeyDecoder decoder;
  std::vector<DecodedKey> keys;
  decoder.Feed("\x1b[1;5P", keys);
  // Ctrl+F1 types no character, so there is just the down and the up. ASSERT ends the test on
  // another count, before keys[1] is read.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].event.type, EventType::KeyUp);
  EXPECT_EQ(keys[1].event.key, vk::F1);
  EXPECT_TRUE(keys[1].modifiers.ctrl);
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

// The speech history's keys as xterm and tmux send them, and rxvt's Esc
// prefix.
TEST(TerminalKeyDecoder, HistoryKeysArriveAsAltSystemKeys) {
  // The 3 is 1 plus 2 for Alt; in the last line a doubled Esc gives the same Alt+Up.
  EXPECT_EQ(Decode("\x1b[1;3A"), "sys A-Up");
  EXPECT_EQ(Decode("\x1b[1;3B"), "sys A-Down");
  EXPECT_EQ(Decode("\x1b[2;3~"), "sys A-Ins");
  EXPECT_EQ(Decode("\x1b\x1b[A"), "sys A-Up");
}

}  // namespace
}  // namespace zb
