#pragma once
// Dead keys as Windows composes them: an accent key types nothing by itself;
// the next character takes the accent when the pair has a code page 1252
// letter (´ then a: á), the space bar gives the accent itself, and any other
// character comes after the accent (´ then b: ´b). The window backend hands
// every typed character here, marked with whether a key press of its own
// came with it: an accent that arrives without one came from a dead key.
#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

class DeadKeyComposer {
 public:
  // The characters to type for `cp1252`, in order (none while an accent waits).
  std::string Type(uint8_t cp1252, bool withItsOwnKey);
  // A character made by a key itself (Enter, Tab, a control code): the
  // waiting accent, if any, comes first, as with any character it cannot take.
  std::string BeforeKeyCharacter();
  // Focus lost: a waiting accent is dropped.
  void Forget() { accent_ = 0; }
  bool waiting() const { return accent_ != 0; }

 private:
  uint8_t accent_ = 0;
};

// The letter an accent and a base letter make, or 0 when code page 1252 has
// none (or `accent` is not a dead key's accent).
uint8_t ComposeAccent(uint8_t accent, uint8_t base);

// The spacing accents dead keys type: ´ ` ^ ~ ¨ ¸ (code page 1252).
bool IsDeadKeyAccent(uint8_t cp1252);

// Text input in code page 1252. The X input method hands a dead key's accent
// on as its Latin-1 byte (0xB4 for ´), not as UTF-8: text that is not UTF-8
// is taken as Latin-1, whose letters code page 1252 shares.
std::string TextInputToCp1252(std::string_view text);

}  // namespace zb
