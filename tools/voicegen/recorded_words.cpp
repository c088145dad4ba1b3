/*
 * Builds the lists that pair each sound's file name with what is to be said; no audio is made
 * here. CharacterSounds turns each code page byte into a code point and asks NameOf, which either
 * joins a base letter with its mark, using kAccented and MarkOf, or looks the character up in
 * CharacterNames. The other two functions return fixed word lists. Said makes the entries, except
 * for the two connectives, which carry a phrase to be cut. The tables are constant, so the three
 * public functions do not depend on one another.
 */
#include "tools/voicegen/recorded_words.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "platform/text_encoding.h"

namespace zb::voicegen {
namespace {

// A sound that says a text read alone.
RecordedWord Said(std::string fileName, std::string text) {
  // The empty phrase is what selects speaking the text alone; the word number 0 is then only a
  // filler.
  return {std::move(fileName), std::move(text), "", 0};
}

// The letter e's name as phonemes: the synthesiser spells a lone "é" as
// "e agudo" and reads a lone "e" as the connective.
constexpr std::string_view kLetterE = "[['E]]";

// Names of the printable characters and the code page 1252 symbols; letters
// are said by their Portuguese names, accented letters with their mark.
const std::map<char32_t, std::string_view>& CharacterNames() {
  // Plain letters appear only as capitals, since NameOf maps a to z onto them. Š, Ž and Ÿ need
  // entries of their own because they lie outside the range À..Þ that NameOf lower-cases.
  static const std::map<char32_t, std::string_view> names = {
      {U' ', "espaço"}, {U'!', "exclamação"}, {U'"', "aspas"}, {U'#', "cerquilha"},
      {U'$', "cifrão"}, {U'%', "por cento"}, {U'&', "e comercial"}, {U'\'', "apóstrofo"},
      {U'(', "abre parênteses"}, {U')', "fecha parênteses"}, {U'*', "asterisco"}, {U'+', "mais"},
      {U',', "vírgula"}, {U'-', "hífen"}, {U'.', "ponto"}, {U'/', "barra"},
      {U'0', "zero"}, {U'1', "um"}, {U'2', "dois"}, {U'3', "três"}, {U'4', "quatro"},
      {U'5', "cinco"}, {U'6', "seis"}, {U'7', "sete"}, {U'8', "oito"}, {U'9', "nove"},
      {U':', "dois pontos"}, {U';', "ponto e vírgula"}, {U'<', "menor"}, {U'=', "igual"},
      {U'>', "maior"}, {U'?', "interrogação"}, {U'@', "arroba"},
      {U'A', "á"}, {U'B', "bê"}, {U'C', "cê"}, {U'D', "dê"}, {U'E', kLetterE}, {U'F', "éfe"},
      {U'G', "gê"}, {U'H', "agá"}, {U'I', "i"}, {U'J', "jota"}, {U'K', "cá"}, {U'L', "éle"},
      {U'M', "ême"}, {U'N', "ene"}, {U'O', "ó"}, {U'P', "pê"}, {U'Q', "quê"}, {U'R', "érre"},
      {U'S', "ésse"}, {U'T', "tê"}, {U'U', "u"}, {U'V', "vê"}, {U'W', "dáblio"}, {U'X', "xis"},
      {U'Y', "ípsilon"}, {U'Z', "zê"},
      {U'[', "abre colchetes"}, {U'\\', "barra invertida"}, {U']', "fecha colchetes"},
      {U'^', "circunflexo"}, {U'_', "sublinhado"}, {U'`', "crase"}, {U'{', "abre chaves"},
      {U'|', "barra vertical"}, {U'}', "fecha chaves"}, {U'~', "til"},
      {U'€', "euro"}, {U'‚', "vírgula baixa"}, {U'ƒ', "efe de função"}, {U'„', "aspas baixas"},
      {U'…', "reticências"}, {U'†', "cruz"}, {U'‡', "cruz dupla"}, {U'ˆ', "circunflexo"},
      {U'‰', "por mil"}, {U'Š', "ésse com caron"}, {U'‹', "menor angular"}, {U'Œ', "ó é"},
      {U'Ž', "zê com caron"}, {U'‘', "abre aspas simples"}, {U'’', "fecha aspas simples"},
      {U'“', "abre aspas"}, {U'”', "fecha aspas"}, {U'•', "marcador"}, {U'–', "traço"},
      {U'—', "travessão"}, {U'˜', "til"}, {U'™', "marca comercial"}, {U'š', "ésse com caron"},
      {U'›', "maior angular"}, {U'œ', "ó é"}, {U'ž', "zê com caron"}, {U'Ÿ', "ípsilon trema"},
      {U'\u00A0', "espaço"}, {U'¡', "exclamação invertida"}, {U'¢', "centavo"}, {U'£', "libra"},
      {U'¤', "moeda"}, {U'¥', "iene"}, {U'¦', "barra partida"}, {U'§', "parágrafo"},
      {U'¨', "trema"}, {U'©', "direitos autorais"}, {U'ª', "ordinal feminino"},
      {U'«', "abre aspas angulares"}, {U'¬', "negação"}, {U'\u00AD', "hífen"},
      {U'®', "marca registrada"}, {U'¯', "mácron"}, {U'°', "grau"}, {U'±', "mais ou menos"},
      {U'²', "ao quadrado"}, {U'³', "ao cubo"}, {U'´', "acento agudo"}, {U'µ', "micro"},
      {U'¶', "parágrafo"}, {U'·', "ponto médio"}, {U'¸', "cedilha"}, {U'¹', "sobrescrito um"},
      {U'º', "ordinal masculino"}, {U'»', "fecha aspas angulares"}, {U'¼', "um quarto"},
      {U'½', "meio"}, {U'¾', "três quartos"}, {U'¿', "interrogação invertida"},
      {U'×', "vezes"}, {U'÷', "dividido"}, {U'Ð', "dê cortado"}, {U'ð', "dê cortado"},
      {U'Þ', "thorn"}, {U'þ', "thorn"}, {U'ß', "ésse duplo"}, {U'Ø', "ó cortado"},
      {U'ø', "ó cortado"}, {U'Æ', "á é"}, {U'æ', "á é"},
  };
  return names;
}

// Accented letters: base letter name and mark.
struct Accented {
  std::u32string_view letters;  // lower-case forms; their upper case too
  std::string_view base;
  // Empty when the letters of the row carry different marks; MarkOf then chooses by letter.
  std::string_view mark;
};
// The rows for e begin with phoneme input, so "é" is said as "[['E]] agudo": phonemes for the
// letter's name, then plain text for the mark.
const std::vector<Accented> kAccented{
    {U"á", "á", "agudo"}, {U"à", "á", "crase"}, {U"â", "á", "circunflexo"}, {U"ã", "á", "til"},
    {U"ä", "á", "trema"}, {U"å", "á", "com anel"}, {U"ç", "cê", "cedilha"},
    {U"é", kLetterE, "agudo"}, {U"è", kLetterE, "grave"}, {U"ê", kLetterE, "circunflexo"},
    {U"ë", kLetterE, "trema"},
    {U"íìîï", "i", ""}, {U"ñ", "ene", "til"}, {U"ó", "ó", "agudo"}, {U"òôõö", "ó", ""},
    {U"úùûü", "u", ""}, {U"ýÿ", "ípsilon", "agudo"},
};

// Reached only for rows of kAccented with an empty mark, where the default covers ï, ö and ü. A
// letter added to such a row with another mark needs a case here, or it is named "trema".
std::string_view MarkOf(char32_t c) {
  switch (c) {
    case U'í': case U'ó': case U'ú': return "agudo";
    case U'ì': case U'ò': case U'ù': return "grave";
    case U'î': case U'ô': case U'û': return "circunflexo";
    case U'õ': return "til";
    default: return "trema";
  }
}

std::string NameOf(char32_t c) {
  // In this range a capital and its small letter are 32 apart: Ã (U+00C3) becomes ã (U+00E3). ×
  // lies among the capitals without being one, and adding 32 would turn it into ÷.
  const char32_t lower = (c >= U'À' && c <= U'Þ' && c != U'×') ? c + 32 : c;
  for (const Accented& a : kAccented) {
    if (a.letters.find(lower) == std::u32string_view::npos) continue;
    // "Ã" gives "á til" from its own row. "Õ" is found in the row "òôõö", which has no mark, so
    // MarkOf supplies "til" and the name is "ó til".
    const std::string_view mark = a.mark.empty() ? MarkOf(lower) : a.mark;
    return std::string(a.base) + " " + std::string(mark);
  }
  const auto& names = CharacterNames();
  // The search uses c and not its lower-case form, so both cases of a letter such as Ø and ø must
  // be in the table.
  if (auto it = names.find(c); it != names.end()) return std::string(it->second);
  // 'a' (97) takes the name of 'A' (65). at() throws on a missing key, so the table must keep all
  // 26 capitals.
  if (c >= U'a' && c <= U'z') return std::string(names.at(c - 32));
  // An empty name makes CharacterSounds fall back to saying the code number.
  return "";
}

}  // namespace

std::vector<RecordedWord> CharacterSounds() {
  std::vector<RecordedWord> sounds;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop. One entry is added per code, so an entry's index equals its code.
  for (int code = 0; code < 256; ++code) {
    const char32_t c = Cp1252ToCodePoint(static_cast<unsigned char>(code));
    // Control codes bypass NameOf and keep an empty text, which stands for the tick.
    std::string text = (code < 32 || code == 127) ? "" : NameOf(c);
    // The control codes are excluded again here; without that, code 10 would be spoken as "código
    // 10" instead of staying a tick.
    if (text.empty() && code >= 32 && code != 127) text = "código " + std::to_string(code);
    // Codes 65 and 97 give "_65" and "_97", both saying "á": the two cases have separate files
    // with the same text.
    sounds.push_back(Said("_" + std::to_string(code), text));
  }
  return sounds;
}

// File names drop accents ("_tres", "_Marco") and have to stay distinct after shortening.
// "dezesseis" and "dezessete" would both be cut to "_dezesse", so the second is written
// "_dezeset". A new word needs the same check, because two entries with one name would stand for
// the same file.
std::vector<RecordedWord> NumberAndCalendarWords() {
  // File name ("_" + the word cut to 8 characters) and the word as spoken.
  static const std::vector<std::pair<std::string_view, std::string_view>> kWords{
      {"_zero", "zero"}, {"_um", "um"}, {"_dois", "dois"}, {"_tres", "três"},
      {"_quatro", "quatro"}, {"_cinco", "cinco"}, {"_seis", "seis"}, {"_sete", "sete"},
      {"_oito", "oito"}, {"_nove", "nove"}, {"_dez", "dez"}, {"_onze", "onze"},
      {"_doze", "doze"}, {"_treze", "treze"}, {"_quatorz", "quatorze"}, {"_quinze", "quinze"},
      {"_dezesse", "dezesseis"}, {"_dezeset", "dezessete"}, {"_dezoito", "dezoito"},
      {"_dezenov", "dezenove"}, {"_vinte", "vinte"}, {"_trinta", "trinta"},
      {"_quarent", "quarenta"}, {"_cinquen", "cinquenta"}, {"_sessent", "sessenta"},
      {"_setenta", "setenta"}, {"_oitenta", "oitenta"}, {"_noventa", "noventa"},
      {"_cem", "cem"}, {"_cento", "cento"}, {"_duzento", "duzentos"},
      {"_trezent", "trezentos"}, {"_quatroc", "quatrocentos"}, {"_quinhen", "quinhentos"},
      {"_seiscen", "seiscentos"}, {"_setecen", "setecentos"}, {"_oitocen", "oitocentos"},
      {"_novecen", "novecentos"}, {"_mil", "mil"}, {"_milhao", "milhão"},
      {"_milhoes", "milhões"}, {"_bilhao", "bilhão"}, {"_bilhoes", "bilhões"},
      {"_trilhao", "trilhão"}, {"_trilhoe", "trilhões"}, {"_uma", "uma"},
      {"_duas", "duas"}, {"_hora", "hora"}, {"_horas", "horas"}, {"_minuto", "minuto"},
      {"_minutos", "minutos"}, {"_primeir", "primeiro"},
      {"_Domingo", "domingo"}, {"_Segunda", "segunda"}, {"_Terca", "terça"},
      {"_Quarta", "quarta"}, {"_Quinta", "quinta"}, {"_Sexta", "sexta"}, {"_Sabado", "sábado"},
      {"_Janeiro", "janeiro"}, {"_Feverei", "fevereiro"}, {"_Marco", "março"},
      {"_Abril", "abril"}, {"_Maio", "maio"}, {"_Junho", "junho"}, {"_Julho", "julho"},
      {"_Agosto", "agosto"}, {"_Setembr", "setembro"}, {"_Outubro", "outubro"},
      {"_Novembr", "novembro"}, {"_Dezembr", "dezembro"},
      // Signals of the speaking operations that read as words.
      {"_MENOS", "menos"}, {"_TRACO", "traço"}, {"_DEL", "apagado"},
      {"_VELOC", "velocidade"}, {"_FALACI", "eco ligado"},
  };
  std::vector<RecordedWord> words;
  for (const auto& [file, text] : kWords) words.push_back(Said(std::string(file), std::string(text)));
  // The connectives as they are said between two words: "vinte e um",
  // "dois mil e cinco" ([i]), "primeiro de maio" ([dZi]), unstressed.
  words.push_back({"_e", "e", "[[d'Es i d'Es]]", 1});
  // Word 1 is the middle of three, so the cut has a neighbour on both sides and ends where the
  // third word starts.
  words.push_back({"_de", "de", "[[d'ojs dZi m'ajU]]", 1});
  return words;
}

// Returns 56 entries: four fixed editor signals, then two for each of the 26 letters.
std::vector<RecordedWord> SignalWords() {
  std::vector<RecordedWord> words = {
      Said("_FALDLG", "eco desligado"),
      Said("_APFCPO", "apagado até o fim"),
      Said("_APICPO", "apagado até o início"),
      Said("_CPOAPA", "campo apagado"),
  };
  // A spelling word for each letter, said by Alt+Right on a letter of
  // either case.
  static constexpr std::array<std::string_view, 26> kSpelling = {
      "Amor",  "Bola",  "Casa",   "Dado",   "Escola", "Faca",  "Gato",   "Hotel",     "Índio",
      "Janela", "Kiwi", "Lua",    "Macaco", "Navio",  "Ovo",   "Pato",   "Queijo",    "Rato",
      "Sapo",  "Tatu",  "Uva",    "Vaca",   "Washington", "Xícara", "Iogurte", "Zebra"};
  // The index i is the letter's distance from A, so kSpelling has to stay in alphabetical order
  // with one word per letter.
  for (int i = 0; i < 26; ++i) {
    // 'A' + i is an int, so to_string writes the character code in decimal: "Amor" is stored as
    // "_FON65" for A and as "_FON97" for a.
    words.push_back(Said("_FON" + std::to_string('A' + i), std::string(kSpelling[i])));
    words.push_back(Said("_FON" + std::to_string('a' + i), std::string(kSpelling[i])));
  }
  return words;
}

}  // namespace zb::voicegen
