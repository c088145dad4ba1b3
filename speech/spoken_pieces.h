#pragma once
// How the built-in voice takes a text apart before saying it: zeros, numbers
// told in words, runs of words for the letter-to-sound rules, spelled runs,
// character sounds, punctuation with its pause, and the click that stands
// for a long repetition. Splitting is pure; the speaking operation then says
// the pieces in order, looking for a waiting key between them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zb {

enum class SpokenPieceKind : uint8_t {
  kZero,         // one "0": the recorded "_zero"
  kNumber,       // one to six digits, the first not 0, told in words
  kSpelled,      // said character by character
  kWords,        // letters and blanks, through the rules and the diphone voice
  kCharacter,    // the character's recorded sound, unless a key is waiting
  kHyphen,       // a "-" before a letter or other sign: its recorded sound
  kMinus,        // a "-" before a digit: the recorded "_MENOS"
  kPunctuation,  // the sign's sound, then its pause
  kClick,        // a repeat past the third: one click for it
  kSilent,       // a tab, or a repeated blank: nothing is said
};

// The pause after a punctuation piece, one of the front end's three lengths.
enum class SpokenPause : uint8_t { kNone, kComma, kPeriod, kColon };

struct SpokenPiece {
  SpokenPieceKind kind;
  SpokenPause pause = SpokenPause::kNone;
  // The characters of the split text the piece stands for (a view into it).
  std::string_view text;

  bool operator==(const SpokenPiece&) const = default;
};

// Splits `text` into `pieces` (cleared first). The speaking operation
// appends a blank to every text before splitting it: the blank ends the last
// word run and lets a final full stop or comma pause. The pieces cover the
// text in order, but for the hyphen that joins two words, which no piece
// holds. A piece that follows a zero belongs with it: no key is looked for
// between a run of zeros and what comes after them.
void SplitSpokenText(std::string_view text, std::vector<SpokenPiece>& pieces);

}  // namespace zb
