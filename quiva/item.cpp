/*
 * Turns rule outputs and punctuation marks into items, and phoneme items back into one printable
 * string. Both functions that fill an item leave it untouched when they return false.
 */
#include "quiva/item.h"

#include <charconv>

#include "quiva/quiva_chars.h"

namespace zb::quiva {
namespace {

constexpr char kSyllableMark = '\xA8';  // ¨ in code page 1252
constexpr char kStressMark = '>';
constexpr int32_t kPlainPauseMs = 100;

// The whole number after "_ " of a pause output; 0 for anything else.
int32_t WholeNumberAfterBlank(std::string_view text) {
  int32_t value = 0;
  const std::string_view digits = TrimBlanks(text.substr(2));
  // from_chars leaves the value at 0 when no digits lead or the number overflows, and stops at the
  // first other character, so "_ 30x" gives 30.
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

bool PauseOfPunctuation(char c, Item& pause) {
  switch (c) {
    case '!': case '(': case ')': case ',': case '.': case ':': case ';': case '?':
      pause = Item::NamedPause(std::string("_") + c);
      return true;
    default:
      return false;
  }
}

bool ParseRuleOutput(std::string_view text, Item& item) {
  const bool stressed = text.starts_with(kStressMark);
  if (stressed) text.remove_prefix(1);
  // The stress mark has to come first: in "¨>a" the ">" stays part of the name.
  const bool syllableStart = text.starts_with(kSyllableMark);
  if (syllableStart) text.remove_prefix(1);
  if (text.empty()) return false;
  if (text == "_") item = Item::GivenPause(kPlainPauseMs);
  else if (text.size() > 1 && text[0] == '_' && text[1] == ' ') item = Item::GivenPause(WholeNumberAfterBlank(text));
  else if (text[0] == '_') item = Item::NamedPause(std::string(text));
  else item = Item::Phoneme(std::string(text));
  // Set last, because each assignment above replaces the whole item, flags included.
  item.stressed = stressed;
  item.syllableStart = syllableStart;
  return true;
}

std::string JoinPhonemeItems(const std::vector<Item>& items) {
  std::string phonemes;
  for (const Item& item : items) {
    if (!item.Is(ItemKind::Phoneme)) continue;
    if (!phonemes.empty()) phonemes += ' ';
    if (item.stressed) phonemes += '\'';
    for (char c : item.text)
      if (c != kSyllableMark) phonemes += c;
  }
  return phonemes;
}

}  // namespace zb::quiva
