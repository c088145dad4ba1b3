#pragma once
// What the stages from word transcription to the phoneme lines pass on: a
// word with its prosody code, a phoneme, a pause, or the end of a word. Each
// carries its own fields, so no stage reads meaning from characters at fixed
// places; text is made of items only where the synthesiser or a printout
// needs it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb::quiva {

enum class ItemKind : uint8_t {
  Word,     // a word (or punctuation mark) as written, with its prosody code
  Phoneme,  // one phoneme of the voice's alphabet
  Pause,    // a silence, its duration looked up by name or given
  WordEnd,  // after the last phoneme of a word
};

struct Item {
  ItemKind kind = ItemKind::WordEnd;
  // Word: the text as written. Phoneme: its name. Pause: the name whose
  // duration the prosody file gives ("__", "_,"), empty for a given one.
  std::string text;
  std::string code;          // Word: the prosody code (three digits in a sound file)
  int32_t milliseconds = 0;  // Pause without a name: its duration
  bool stressed = false;       // Phoneme or Pause: carries the word's stress
  bool syllableStart = false;  // Phoneme or Pause: opens a syllable

  static Item Word(std::string code, std::string text) {
    Item item = Of(ItemKind::Word, std::move(text));
    item.code = std::move(code);
    return item;
  }
  static Item Phoneme(std::string name) { return Of(ItemKind::Phoneme, std::move(name)); }
  static Item NamedPause(std::string name) { return Of(ItemKind::Pause, std::move(name)); }
  static Item GivenPause(int32_t milliseconds) {
    Item item = Of(ItemKind::Pause, {});
    item.milliseconds = milliseconds;
    return item;
  }
  static Item End() { return {}; }
  static Item Of(ItemKind kind, std::string text) {
    Item item;
    item.kind = kind;
    item.text = std::move(text);
    return item;
  }

  bool Is(ItemKind k) const { return kind == k; }
  bool operator==(const Item&) const = default;
};

// The pause item that a punctuation mark of the text becomes ("_,", "_?"),
// or none for a character that makes no pause.
bool PauseOfPunctuation(char c, Item& pause);

// One output of a letter rule, as the rules file writes it: "¨" before a
// phoneme that opens a syllable, a phoneme name, or a pause ("_" alone is
// 100 ms, "_ 30" 30 ms, another "_x" is looked up by name); a ">" before
// all that marks the stress, which rules files leave to the stress finder.
// False for an output that names nothing.
bool ParseRuleOutput(std::string_view text, Item& item);

// The phonemes of transcribed items, blank-separated, "'" before the
// stressed one, without words, pauses or syllable marks: for comparing
// pronunciations word by word.
std::string JoinPhonemeItems(const std::vector<Item>& items);

}  // namespace zb::quiva
