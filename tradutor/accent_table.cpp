#include "tradutor/accent_table.h"

#include <array>
#include <initializer_list>
#include <string>

namespace zb {
namespace {

struct AccentGroup {
  const char* replacement;
  std::initializer_list<std::pair<int, char>> bytes;  // byte, base letter
};

struct PlainGroup {
  const char* replacement;
  std::initializer_list<int> bytes;
};

using Table = std::array<std::string, 128>;

// The bytes listed must be 128 or more, as the index is not checked. Capital and small letters
// share a lower-case base: 201 and 233 both become "e'".
void AddAccented(Table& table, char mark, std::initializer_list<std::pair<int, char>> bytes) {
  // The braces make a two-character string, letter first and then mark; 233 is stored at index
  // 105.
  for (auto [byte, base] : bytes) table[byte - 128] = std::string{base, mark};
}

Table BuildTable() {
  Table table;
  AddAccented(table, '\'', {{130, 'e'}, {134, 'a'}, {143, 'a'}, {144, 'e'}, {160, 'a'},
                            {161, 'i'}, {162, 'o'}, {163, 'u'}, {193, 'a'}, {201, 'e'},
                            {205, 'i'}, {211, 'o'}, {218, 'u'}, {225, 'a'}, {233, 'e'},
                            {237, 'i'}, {243, 'o'}, {250, 'u'}});
  AddAccented(table, '`', {{133, 'a'}, {138, 'e'}, {141, 'i'}, {149, 'o'}, {151, 'u'},
                           {192, 'a'}, {200, 'e'}, {204, 'i'}, {210, 'o'}, {214, 'o'},
                           {217, 'u'}, {224, 'a'}, {232, 'e'}, {236, 'i'}, {242, 'o'},
                           {246, 'o'}, {249, 'u'}});
  AddAccented(table, '^', {{131, 'a'}, {136, 'e'}, {140, 'i'}, {147, 'o'}, {150, 'u'},
                           {194, 'a'}, {202, 'e'}, {206, 'i'}, {212, 'o'}, {219, 'u'},
                           {226, 'a'}, {234, 'e'}, {238, 'i'}, {244, 'o'}, {251, 'u'}});
  AddAccented(table, '~', {{132, 'a'}, {142, 'a'}, {148, 'o'}, {153, 'o'}, {195, 'a'},
                           {196, 'a'}, {213, 'o'}, {227, 'a'}, {228, 'a'}, {245, 'o'}});
  // The code page 1252 u-diaeresis keeps its mark as the DOS one does: it is
  // what tells the sounded u of "agüentar" and "tranqüilo" from a silent one.
  AddAccented(table, '"', {{129, 'u'}, {137, 'e'}, {139, 'i'}, {154, 'u'}, {203, 'e'},
                           {207, 'i'}, {220, 'u'}, {235, 'e'}, {239, 'i'}, {252, 'u'}});
  const PlainGroup plain[] = {
      {"ss", {128, 135, 199, 231}}, {"ae", {145, 198, 230}}, {"nh", {164, 165, 209, 241}},
      {"a", {197, 229}},            {"x", {215, 247}},
      {"0", {216, 248}},            {"?", {168, 191}},       {"!", {173}},
      {"\"", {174, 175}},           {"-", {146}},            {"y-", {152}},
  };
  for (const auto& group : plain)
    for (int byte : group.bytes) table[byte - 128] = group.replacement;
  // Section sign stays; the guillemets become the ordinal indicators.
  const std::pair<int, int> kept[] = {{167, 167}, {171, 170}, {187, 186}};
  for (auto [byte, replacement] : kept)
    table[byte - 128] = std::string(1, static_cast<char>(replacement));
  // Code page 1252's typographic signs are no DOS letters: the rules see a
  // blank for each, and the word "euro" for the euro sign.
  for (int byte = 128; byte < 160; ++byte) {
    const std::string_view ascii = TypographicAscii(static_cast<unsigned char>(byte));
    if (ascii.empty()) continue;
    table[byte - 128] = ascii == "euro" || ascii == "..." ? std::string(ascii) : " ";
  }
  return table;
}

}  // namespace

std::string_view TypographicAscii(unsigned char byte) {
  switch (byte) {
    case 128: return "euro";
    case 130: case 145: case 146: return "'";  // single low, left and right quotes
    case 132: case 147: case 148: return "\"";  // double low, left and right quotes
    case 133: return "...";
    case 139: return "<";
    case 149: return "*";  // bullet
    case 150: case 151: return "-";  // en and em dash
    case 155: return ">";
    default: return {};
  }
}

std::string WithTypographicAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const std::string_view ascii = TypographicAscii(static_cast<unsigned char>(c));
    if (ascii.empty())
      out += c;
    else
      out += ascii;
  }
  return out;
}

std::string_view AccentTable(unsigned char byte) {
  // The table lives until the program ends, so the views returned stay valid.
  static const Table table = BuildTable();
  // Without this check a byte below 128 would give a negative index. Bytes in no group, such as
  // 155, also come back empty.
  if (byte < 128) return {};
  return table[byte - 128];
}

}  // namespace zb
