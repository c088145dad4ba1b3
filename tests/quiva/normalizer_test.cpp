// Text normalisation: numbers, ordinals, symbols, spelled words and
// abbreviations, as texts in and texts out.
#include <gtest/gtest.h>

#include "quiva/text_normalizer.h"
#include "tests/quiva/quiva_test_support.h"

namespace zb::quiva {
namespace {

using test::Cp;
using test::Utf8;

// Both strings are UTF-8. The comparison is exact, so the leading, trailing and doubled blanks in
// the expected texts are part of the contract.
struct Case {
  const char* input;
  const char* expected;
};

class NormalizerTest : public ::testing::Test {
 protected:
  // The blanks around "Sr = senhor" and the capitals of DRA are deliberate: "SR." and "Dra." must
  // still find their entries, so keys are trimmed and matched in any letter case.
  NormalizerTest() { normalizer.ParseAbbreviations(Cp("; comment\n  Sr = senhor \nDRA=doutora\n")); }
  std::string Normalize(const char* utf8) { return Utf8(normalizer.NormalizeText(Cp(utf8))); }
  TextNormalizer normalizer;
};

TEST_F(NormalizerTest, NumbersBecomeWords) {
  // A period before exactly three digits groups thousands (1.500,25), otherwise it is read as
  // "ponto" (1.5, 1.5000). Leading zeros, as in 007, make the digits be read singly, and so does
  // the hyphen in 123-45. Ordinals are worded up to 1999º here, while 2000º falls back to the
  // cardinal.
  const Case cases[] = {
      {"3,14", "três vírgula quatorze "},
      {"1.5", "um ponto cinco "},
      {"1.500,25", "mil e quinhentos vírgula vinte e cinco "},
      {"1.5000", "um ponto cinco mil  "},
      {"007", "zero zero sete "},
      {"10 0", "dez  zero "},
      {"-5", "menos cinco "},
      {"5-3", " cinco traço três "},
      {"123-45", " um dois três traço quatro cinco "},
      {"2º lugar", "segundo  lugar"},
      {"1as. vezes", "primeiras  vezes"},
      {"21º", "vigésimo primeiro "},
      {"70ª", "septuagésima "},
      {"1999º", "milésimo nongentésimo nonagésimo nono "},
      {"3as.", "terceiras "},
      {"2000º", "dois mil  "},
      {"1000", "mil  "},
      {"1000000", "um milhão  "},
      {"2000001", "dois milhões e um "},
      {"1250", "mil duzentos e cinqüenta "},
      {"1021", "mil e vinte e um "},
      {"100", "cem "},
      {"101", "cento e um "},
      {"55", "cinqüenta e cinco "},
      {"999999999999999", "novecentos e noventa e nove trilhões novecentos e noventa e nove "
                          "bilhões novecentos e noventa e nove milhões novecentos e noventa e "
                          "nove mil novecentos e noventa e nove "},
      // A 16th digit starts a number of its own.
      {"1000000000000007", "cem trilhões  sete "},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalize(c.input), c.expected) << c.input;
}

TEST_F(NormalizerTest, SymbolsPunctuationAndSpelling) {
  // A text of one character gives that character's name, so "?" becomes "interrogação", while the
  // same kind of mark inside a sentence stays as punctuation. A hyphen between blanks turns into a
  // comma, but one inside a word is kept.
  const Case cases[] = {
      {"0", "zéro"},
      {"7", "séte"},
      {"?", "interrogação"},
      {"#", "sustenido"},
      {"ã", "A com til"},
      {"÷", "vezes"},
      {"sim - não", "sim , não"},
      {"CPF", " sê pê éfe"},
      // Y is a consonant: a word of consonants with y is spelled too.
      {"xyz", "xis ípsilon zê"},
      {"gym", "jê ípsilon ême"},
      {"lynx", "éle ípsilon ene xis"},
      {"why try NY", "dábliu agá ípsilon tê érre ípsilon êne ípsilon"},
      {"Yara", "Yara"},
      // Ñ and ñ are named as the table writes it, alone or in a text.
      {"Ñ", "N com til"},
      {"ñ", "N com til"},
      {"a ñ", "a N com til"},
      {"guarda-chuva", "guarda-chuva"},
      {"a\te\r\no", "aeo"},
      {"a\x01" "e", "a  e"},
      {"a & b", "a  é comercial  bê"},
      {"fim...", "fim... "},
      {"site.com", "site ponto com"},
      {"Olá! (sim); não: ok, fim.", "Olá! (sim); não: ok, fim."},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalize(c.input), c.expected) << c.input;
}

TEST_F(NormalizerTest, AbbreviationsNeedAPeriodAndABlank) {
  // "Sr." at the end of the text has no blank after it and stays as it is. Without the period,
  // "Sr" is just a word of consonants and is spelled. "Srta" has no entry, and its vowel keeps it
  // from being spelled.
  const Case cases[] = {
      {"Sr. Silva", "senhor Silva"},
      {"SR. Silva", "senhor Silva"},
      {"Sr.", "Sr."},
      {"Sr Silva", "ésse érre Silva"},
      {"a Dra. Ana", "a doutora Ana"},
      {"Srta. Ana", "Srta. Ana"},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalize(c.input), c.expected) << c.input;
  // A consonant-only word without an entry is spelled even before a period.
  EXPECT_EQ(Normalize("Ltd. x"), "éle tê dê. xis");
}

TEST(AbbreviationFileTest, LinesAndCapacity) {
  TextNormalizer normalizer;
  EXPECT_FALSE(normalizer.LoadAbbreviations("/nonexistent/portug.abr"));
  std::string contents = "no equals sign\n=empty key\n";
  // More keys than the table holds, so that parsing has to stop at the capacity. The line without
  // "=" already occupies entry 0, with an empty key and the whole line as its expansion.
  for (int i = 0; i < 2100; ++i) contents += "K" + std::to_string(i) + "=v\n";
  normalizer.ParseAbbreviations(contents);
  ASSERT_EQ(normalizer.abbreviations().size(), TextNormalizer::kAbbreviationCapacity);
  EXPECT_EQ(normalizer.abbreviations()[0].key, "");
  EXPECT_EQ(normalizer.abbreviations()[0].expansion, "no equals sign");
  EXPECT_EQ(normalizer.LookupAbbreviation("k1997"), "v");
  // A key that was not stored gives an empty string, not an error.
  EXPECT_EQ(normalizer.LookupAbbreviation("K1998"), "");
  // The table is full here, so finding LONG also shows that a second parse does not merely append
  // to the first.
  normalizer.ParseAbbreviations("LONG=" + std::string(1500, 'x'));
  EXPECT_EQ(normalizer.LookupAbbreviation("long").size(), TextNormalizer::kExpansionCapacity);
}

TEST(NumberWordsTest, TripletsAndOrdinals) {
  // The arguments are digit characters, not values. A group of zeros gives no words, which leaves
  // 1000 as "mil" alone.
  EXPECT_EQ(TripletWords('0', '0', '0'), "");
  EXPECT_EQ(Utf8(TripletWords('3', '1', '4')), "trezentos e quatorze");
  EXPECT_EQ(TripletWords('0', '2', '0'), "vinte");
  EXPECT_EQ(OrdinalWords(0, Gender::Feminine), "zero");
  EXPECT_EQ(OrdinalWords(2, Gender::Feminine), "segunda");
  EXPECT_EQ(Utf8(OrdinalWords(1000, Gender::Masculine)), "milésimo");
  EXPECT_EQ(Utf8(SymbolName('C')), " sê");
  EXPECT_EQ(SymbolName('\x7f'), "");
  // Where char is signed this byte is negative, so it must not be used directly as a table index.
  EXPECT_EQ(SymbolName('\xDF'), "");
}

}  // namespace
}  // namespace zb::quiva
