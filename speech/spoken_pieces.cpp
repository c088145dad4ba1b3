#include "speech/spoken_pieces.h"

#include <cstddef>

#include "platform/char_classes.h"

namespace zb {

namespace {

// Longer digit runs are read out digit by digit (phone numbers, codes).
constexpr size_t kSpelledNumberLength = 7;
// After this many repeats of one character a click stands for the rest.
constexpr int32_t kMaxRepeats = 3;

using chars::IsDigit;
using chars::IsSpokenLetter;
using chars::IsSpokenWordRunCharacter;

uint8_t At(std::string_view text, size_t i) {
  return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

template <typename Predicate>
size_t RunLength(std::string_view text, Predicate inRun) {
  size_t n = 0;
  while (n < text.size() && inRun(static_cast<uint8_t>(text[n]))) ++n;
  return n;
}

// "www" alone, in any case, is spelled rather than read as a word.
bool IsWww(std::string_view run) {
  if (run.size() != 3) return false;
  for (char c : run) {
    if (c != 'w' && c != 'W') return false;
  }
  return true;
}

class Splitter {
 public:
  explicit Splitter(std::vector<SpokenPiece>& pieces) : pieces_(pieces) {}

  void Split(std::string_view rest) {
    while (!rest.empty()) {
      while (!rest.empty() && rest[0] == '0') {
        Add(SpokenPieceKind::kZero, rest.substr(0, 1));
        rest.remove_prefix(1);
      }
      const uint8_t c = At(rest, 0);
      if (c >= '1' && c <= '9') {
        rest.remove_prefix(NumberRun(rest));
      } else if (IsSpokenWordRunCharacter(c)) {
        rest.remove_prefix(WordRun(rest));
      } else if (!rest.empty()) {
        OtherCharacter(rest);
        rest.remove_prefix(1);
      }
    }
  }

 private:
  void Add(SpokenPieceKind kind, std::string_view text, SpokenPause pause = SpokenPause::kNone) {
    pieces_.push_back({kind, pause, text});
  }

  // A run of digits and hyphens: a number of up to six digits is told in
  // words; longer runs and runs with a hyphen are spelled.
  size_t NumberRun(std::string_view rest) {
    const size_t n = RunLength(rest, [](uint8_t c) { return IsDigit(c) || c == '-'; });
    const std::string_view run = rest.substr(0, n);
    const bool spelled = run.find('-') != std::string_view::npos || n >= kSpelledNumberLength;
    Add(spelled ? SpokenPieceKind::kSpelled : SpokenPieceKind::kNumber, run);
    return n;
  }

  // A run of letters and blanks. A hyphen joining two words is dropped, so
  // the second word follows as the next piece.
  size_t WordRun(std::string_view rest) {
    size_t n = RunLength(rest, IsSpokenWordRunCharacter);
    const std::string_view run = rest.substr(0, n);
    Add(IsWww(run) ? SpokenPieceKind::kSpelled : SpokenPieceKind::kWords, run);
    if (At(rest, n) == '-' && IsSpokenLetter(At(rest, n + 1))) ++n;
    return n;
  }

  void OtherCharacter(std::string_view rest) {
    const std::string_view one = rest.substr(0, 1);
    const uint8_t c = At(rest, 0);
    if (c == last_) {
      if (++repeats_ > kMaxRepeats) return Add(SpokenPieceKind::kClick, one);
    } else {
      repeats_ = 0;
      last_ = c;
    }
    if (c == '-') {
      const uint8_t next = At(rest, 1);
      if (rest.size() < 3 || next == ' ' || next == '-') return Punctuation(rest);
      return Add(IsDigit(next) ? SpokenPieceKind::kMinus : SpokenPieceKind::kHyphen, one);
    }
    if (rest.starts_with("://")) return Add(SpokenPieceKind::kSpelled, one);
    switch (c) {
      case '(': case ')': case ',': case '.': case ':': case ';':
        return Punctuation(rest);
      case ' ': case '\t':
        return Add(SpokenPieceKind::kSilent, one);
      default:
        return Add(SpokenPieceKind::kCharacter, one);
    }
  }

  // Brackets, colons and semicolons always pause; a comma, hyphen or full
  // stop only when a blank follows it.
  void Punctuation(std::string_view rest) {
    const uint8_t c = At(rest, 0);
    const bool blankFollows = At(rest, 1) == ' ';
    SpokenPause pause = SpokenPause::kNone;
    switch (c) {
      case '(': case ')': case ':': case ';':
        pause = SpokenPause::kColon;
        break;
      case ',': case '-':
        if (blankFollows) pause = SpokenPause::kComma;
        break;
      case '.':
        if (blankFollows) pause = SpokenPause::kPeriod;
        break;
      default:
        break;
    }
    Add(SpokenPieceKind::kPunctuation, rest.substr(0, 1), pause);
  }

  std::vector<SpokenPiece>& pieces_;
  uint8_t last_ = ' ';
  int32_t repeats_ = 0;
};

}  // namespace

void SplitSpokenText(std::string_view text, std::vector<SpokenPiece>& pieces) {
  pieces.clear();
  Splitter(pieces).Split(text);
}

}  // namespace zb
