/*
 * Turns typed bytes and text input into code page 1252 characters, joining a waiting accent with
 * the character after it. The accent table drives both the test for a dead key's accent and the
 * pairing with a base letter. The composer holds at most one accent between calls and clears it
 * before deciding what the next character yields, so an accent is used once.
 */
#include "platform/dead_keys.h"

#include <string_view>

#include "platform/text_encoding.h"

namespace zb {
namespace {

// Each accent with the letters it takes and what they become, position by
// position (code page 1252).
struct AccentRow {
  uint8_t accent;
  std::string_view bases;
  std::string_view letters;
};

// A base and its letter share an index, so both strings of a row need the same length and order:
// for 0xB4, 'e' is at 1 and gives 0xE9.
constexpr AccentRow kAccents[] = {
    {0xB4, "aeiouyAEIOUY", "\xE1\xE9\xED\xF3\xFA\xFD\xC1\xC9\xCD\xD3\xDA\xDD"},  // acute
    {'`', "aeiouAEIOU", "\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9"},              // grave
    {'^', "aeiouAEIOU", "\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB"},              // circumflex
    {'~', "aonAON", "\xE3\xF5\xF1\xC3\xD5\xD1"},                                  // tilde
    {0xA8, "aeiouyAEIOUY", "\xE4\xEB\xEF\xF6\xFC\xFF\xC4\xCB\xCF\xD6\xDC\x9F"},  // diaeresis
    {0xB8, "cC", "\xE7\xC7"},                                                     // cedilla
};

const AccentRow* FindAccent(uint8_t accent) {
  for (const AccentRow& row : kAccents) {
    if (row.accent == accent) return &row;
  }
  return nullptr;
}

// Well-formed UTF-8: lead bytes C2..F4, each followed by its continuation bytes.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // Length 0 marks a byte that cannot start a sequence: 0x80..0xC1, or 0xF5 and up. A lone 0xB4
    // therefore fails the test and is taken as Latin-1.
    const size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string TextInputToCp1252(std::string_view text) {
  if (IsUtf8(text)) return Utf8ToCp1252(text);
  std::string cp1252;
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    cp1252 += byte >= 0x80 && byte < 0xA0 ? '?' : c;  // C1 controls: no character
  }
  return cp1252;
}

bool IsDeadKeyAccent(uint8_t cp1252) { return FindAccent(cp1252) != nullptr; }

uint8_t ComposeAccent(uint8_t accent, uint8_t base) {
  const AccentRow* row = FindAccent(accent);
  if (row == nullptr) return 0;
  const size_t at = row->bases.find(static_cast<char>(base));
  return at == std::string_view::npos ? 0 : static_cast<uint8_t>(row->letters[at]);
}

std::string DeadKeyComposer::Type(uint8_t cp1252, bool withItsOwnKey) {
  const uint8_t accent = accent_;
  accent_ = 0;
  // An accent is held only when nothing waits; a second accent falls through to the pairing below,
  // so ´ twice gives both at once.
  if (accent == 0) {
    if (!withItsOwnKey && IsDeadKeyAccent(cp1252)) {
      accent_ = cp1252;
      return {};
    }
    return std::string(1, static_cast<char>(cp1252));
  }
  if (cp1252 == ' ') return std::string(1, static_cast<char>(accent));
  if (const uint8_t letter = ComposeAccent(accent, cp1252)) return std::string(1, static_cast<char>(letter));
  return {static_cast<char>(accent), static_cast<char>(cp1252)};
}

std::string DeadKeyComposer::BeforeKeyCharacter() {
  const uint8_t accent = accent_;
  accent_ = 0;
  return accent == 0 ? std::string() : std::string(1, static_cast<char>(accent));
}

}  // namespace zb
