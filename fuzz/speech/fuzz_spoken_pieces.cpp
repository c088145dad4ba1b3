// The split of a spoken text into pieces, on its own: any bytes, with the
// blank the speaking operation appends. The pieces must cover the text in
// order (a hyphen joining two words is the only byte left out), and every
// number told in words must be one the number words can say.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/char_classes.h"
#include "speech/spoken_pieces.h"

namespace {

using zb::SpokenPiece;
using zb::SpokenPieceKind;

bool IsTold(std::string_view digits) {
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return false;
  for (char c : digits) {
    if (!zb::chars::IsDigit(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

bool IsWordRun(std::string_view run) {
  for (char c : run) {
    if (!zb::chars::IsSpokenWordRunCharacter(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

// A hyphen between a word run (spoken, or "www" spelled) and a letter.
bool IsJoiningHyphen(std::string_view text, size_t at, const SpokenPiece* before) {
  const bool afterWordRun = before != nullptr && IsWordRun(before->text) &&
                            (before->kind == SpokenPieceKind::kWords ||
                             before->kind == SpokenPieceKind::kSpelled);
  return afterWordRun && at + 1 < text.size() && text[at] == '-' &&
         zb::chars::IsSpokenLetter(static_cast<uint8_t>(text[at + 1]));
}

bool HoldsOneCharacter(SpokenPieceKind kind) {
  return kind != SpokenPieceKind::kNumber && kind != SpokenPieceKind::kSpelled &&
         kind != SpokenPieceKind::kWords;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A buffer of exactly the text's length, so that a read past its end is
  // caught by the address checks rather than landing in spare capacity.
  const auto buffer = std::make_unique<char[]>(size + 1);
  std::copy(data, data + size, buffer.get());
  buffer[size] = ' ';
  const std::string_view text(buffer.get(), size + 1);
  std::vector<SpokenPiece> pieces;
  zb::SplitSpokenText(text, pieces);

  size_t at = 0;
  const SpokenPiece* before = nullptr;
  for (const SpokenPiece& piece : pieces) {
    const size_t start = static_cast<size_t>(piece.text.data() - text.data());
    if (start != at && !(start == at + 1 && IsJoiningHyphen(text, at, before))) __builtin_trap();
    if (piece.text.empty() || start + piece.text.size() > text.size()) __builtin_trap();
    if (HoldsOneCharacter(piece.kind) && piece.text.size() != 1) __builtin_trap();
    if (piece.kind == SpokenPieceKind::kZero && piece.text != "0") __builtin_trap();
    if (piece.kind == SpokenPieceKind::kNumber && !IsTold(piece.text)) __builtin_trap();
    if (piece.kind == SpokenPieceKind::kWords && !IsWordRun(piece.text)) __builtin_trap();
    at = start + piece.text.size();
    before = &piece;
  }
  if (at != text.size()) __builtin_trap();
  return 0;
}
