#pragma once
// Texts the player sees are written in this file's UTF-8 and used as code
// page 1252 bytes. The conversion runs at compile time: "Você"_cp is a
// std::string_view of the four bytes 'V', 'o', 'c', 0xEA. A literal with a
// character outside Latin-1 does not compile.
#include <cstddef>
#include <string_view>

namespace zb {

template <size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&utf8)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = utf8[i];
  }
};

template <size_t N>
struct Cp1252Text {
  char bytes[N]{};
  size_t size = 0;
  constexpr std::string_view view() const { return {bytes, size}; }
};

// Decodes one- and two-byte UTF-8 sequences (U+0000..U+00FF, where code page
// 1252 and Latin-1 agree on the printable letters the game uses).
template <size_t N>
consteval Cp1252Text<N> ConvertLatin1Utf8(const Utf8Literal<N>& literal) {
  Cp1252Text<N> text;
  for (size_t i = 0; i + 1 < N; ++i) {
    const auto lead = static_cast<unsigned char>(literal.bytes[i]);
    if (lead < 0x80) {
      text.bytes[text.size++] = static_cast<char>(lead);
      continue;
    }
    if ((lead != 0xC2 && lead != 0xC3) || i + 2 >= N) throw "text outside Latin-1";
    const auto next = static_cast<unsigned char>(literal.bytes[++i]);
    if ((next & 0xC0) != 0x80) throw "malformed UTF-8";
    const int codePoint = ((lead & 0x1F) << 6) | (next & 0x3F);
    if (codePoint < 0xA0) throw "control character";
    text.bytes[text.size++] = static_cast<char>(codePoint);
  }
  return text;
}

template <Utf8Literal S>
inline constexpr auto kCp1252Literal = ConvertLatin1Utf8(S);

template <Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return kCp1252Literal<S>.view();
}

}  // namespace zb
