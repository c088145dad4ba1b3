// Dead keys composed as Windows does, from the characters the window's text
// input gives (an accent with no key press of its own is a dead key).
#include "platform/dead_keys.h"

#include <gtest/gtest.h>

#include "tests/support/cp1252.h"

namespace zb {
namespace {

struct Typed {
  uint8_t character;
  bool withItsOwnKey;
};

struct DeadKeyCase {
  const char* name;
  std::vector<Typed> typed;
  std::string expected;  // UTF-8
};

constexpr bool kDead = false, kKey = true;
constexpr uint8_t kAcute = 0xB4, kDiaeresis = 0xA8;

const DeadKeyCase kCases[] = {
    {"AcuteWithAVowel", {{kAcute, kDead}, {'a', kKey}}, "á"},
    {"AcuteWithACapital", {{kAcute, kDead}, {'E', kKey}}, "É"},
    {"AcuteWithAConsonantGivesBoth", {{kAcute, kDead}, {'b', kKey}}, "´b"},
    {"AcuteWithCGivesBoth", {{kAcute, kDead}, {'c', kKey}}, "´c"},
    {"AcuteWithTheSpaceBarGivesTheAccent", {{kAcute, kDead}, {' ', kKey}}, "´"},
    {"TildeWithAAndO", {{'~', kDead}, {'a', kKey}, {'~', kDead}, {'O', kKey}}, "ãÕ"},
    {"CircumflexAndGrave", {{'^', kDead}, {'e', kKey}, {'`', kDead}, {'a', kKey}}, "êà"},
    {"DiaeresisWithU", {{kDiaeresis, kDead}, {'u', kKey}}, "ü"},
    {"DiaeresisWithCapitalY", {{kDiaeresis, kDead}, {'Y', kKey}}, "Ÿ"},
    {"TwoDeadKeysGiveBothAccents", {{kAcute, kDead}, {kAcute, kDead}}, "´´"},
    {"AccentWithAPunctuationMark", {{'~', kDead}, {'.', kKey}}, "~."},
    {"AnAccentTypedByItsOwnKeyIsPlain", {{'^', kKey}, {'a', kKey}}, "^a"},
    {"OtherTextWithoutAKeyIsPlain", {{0xE1, kDead}, {'b', kKey}}, "áb"},
};

TEST(DeadKeyComposer, ComposesAsWindowsDoes) {
  for (const DeadKeyCase& c : kCases) {
    DeadKeyComposer composer;
    std::string typed;
    for (const Typed& t : c.typed) typed += composer.Type(t.character, t.withItsOwnKey);
    EXPECT_EQ(typed, test::Cp(c.expected)) << c.name;
    EXPECT_FALSE(composer.waiting()) << c.name;
  }
}

// Enter after a dead key types the accent first; focus lost drops it.
TEST(DeadKeyComposer, KeyCharactersAndFocus) {
  DeadKeyComposer composer;
  EXPECT_EQ(composer.Type(kAcute, kDead), "");
  EXPECT_TRUE(composer.waiting());
  EXPECT_EQ(composer.BeforeKeyCharacter(), "\xB4");
  EXPECT_EQ(composer.BeforeKeyCharacter(), "");
  composer.Type('~', kDead);
  composer.Forget();
  EXPECT_EQ(composer.Type('a', kKey), "a");
}

// The window's text input: UTF-8, or the lone Latin-1 byte a dead key gives.
TEST(DeadKeyComposer, TextInputInCodePage1252) {
  EXPECT_EQ(TextInputToCp1252("\xC3\xA1"), "\xE1");  // á in UTF-8
  EXPECT_EQ(TextInputToCp1252("\xB4"), "\xB4");      // ´ as Latin-1
  EXPECT_EQ(TextInputToCp1252("\xA8"), "\xA8");      // ¨
  EXPECT_EQ(TextInputToCp1252("\x85"), "?");          // a C1 control
  EXPECT_EQ(TextInputToCp1252("\xE2\x82\xAC"), "\x80");  // the euro sign
}

}  // namespace
}  // namespace zb
