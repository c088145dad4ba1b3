// The spoken names of characters, for codes 32-126, 161-191 and 192-220;
// the small accented letters 224-255 take the name of their capital.
#include <array>

#include "platform/cp1252_literal.h"
#include "quiva/text_normalizer.h"

namespace zb::quiva {
namespace {

// The index is the code minus 32, so position alone ties a name to its character: "#" is 35 and
// takes entry 3, "sustenido". Inserting or dropping a name shifts the ones after it. A dropped
// name still compiles and leaves the last entry empty, while one too many does not compile. The
// blank that opens some names is trimmed by ReadWordToken, except in the first name of a spelled
// word.
constexpr std::array<std::string_view, 95> kPrintableNames = {
    "espaço"_cp, "exclamação"_cp, "aspas"_cp, "sustenido"_cp, "cifrão"_cp,
    "porcento"_cp, "é comercial"_cp, "apóstrofo"_cp, "abre parênteses"_cp,
    "fecha parênteses"_cp, "asterisco"_cp, "mais"_cp, "vírgula"_cp, "traço"_cp,
    "ponto"_cp, "barra"_cp, "zéro"_cp, "um"_cp, "dois"_cp, "três"_cp, "quatro"_cp,
    "cinco"_cp, "seis"_cp, "séte"_cp, "oito"_cp, "nóve"_cp, "dois pontos"_cp,
    "ponto e vírgula"_cp, "menor que"_cp, "igual"_cp, "maior que"_cp,
    "interrogação"_cp, "arrôba"_cp,
    // A-Z
    "a"_cp, "bê"_cp, " sê"_cp, " dê"_cp, "é"_cp, "éfe"_cp, "jê"_cp, "agá"_cp, "i"_cp,
    "jóta"_cp, "cá"_cp, "éle"_cp, "ême"_cp, "êne"_cp, "ó"_cp, "pê"_cp, "quê"_cp,
    "érre"_cp, "ésse"_cp, "tê"_cp, "u"_cp, "vê"_cp, "dábliu"_cp, "xis"_cp,
    "ípsilon"_cp, "zê"_cp,
    "abre colchete"_cp, "barra invertida"_cp, "fecha colchete"_cp, "circunflexo"_cp,
    "sublinhado"_cp, "crase"_cp,
    // a-z
    "a"_cp, "bê"_cp, " sê"_cp, " dê"_cp, "é"_cp, "éfe"_cp, "jê"_cp, "agá"_cp, "i"_cp,
    "jota"_cp, "cá"_cp, "éle"_cp, "ême"_cp, "ene"_cp, "ó"_cp, "pê"_cp, "quê"_cp,
    "érre"_cp, "ésse"_cp, "tê"_cp, "u"_cp, "vê"_cp, "dábliu"_cp, "xis"_cp,
    "ípsilon"_cp, "zê"_cp,
    "abre chave"_cp, "barra vertical"_cp, "fecha chave"_cp, "til"_cp,
};

// 161 ¡ .. 220 Ü.
constexpr std::array<std::string_view, 60> kUpperNames = {
    "exclamação reversa"_cp, "centavos de dólar"_cp, "libras"_cp,
    "símbolo de moeda"_cp, "iene"_cp, "barra interrompida"_cp, "parágrafo"_cp,
    "trema"_cp, "copyright"_cp, "ordinal feminino"_cp, "Aspas esquerdas"_cp,
    "negação"_cp, "hífen"_cp, "Marca registrada"_cp, "mácron"_cp, "grau"_cp,
    "mais ou menos"_cp, "elevado ao quadrado"_cp, "elevado ao cubo"_cp,
    "acento agudo"_cp, "mi"_cp, "pi"_cp, "ponto no meio"_cp, "cedilha"_cp,
    "expoente um"_cp, "ordinal masculino"_cp, "aspas direitas"_cp, "um quarto"_cp,
    "um meio"_cp, "três quartos"_cp, "interrogação reversa"_cp,
    // 192 À .. 220 Ü
    "A grave"_cp, "A agudo"_cp, "A circunflexo"_cp, "A com til"_cp, "A com trema"_cp,
    "A bola"_cp, "A É"_cp, "Cê cedilha"_cp, "É grave"_cp, "É agudo"_cp,
    "É circunflexo"_cp, "É com trema"_cp, "I grave"_cp, "I agudo"_cp,
    "I circunflexo"_cp, "I com trema"_cp, "Dê cortado"_cp, "N com til"_cp,
    "Ó grave"_cp, "Ó agudo"_cp, "Ó circunflexo"_cp, "Ó com til"_cp, "Ó tremado"_cp,
    "vezes"_cp, "Ó cortado"_cp, "U grave"_cp, "U agudo"_cp, "U circunflexo"_cp,
    "U com trema"_cp,
};

}  // namespace

// The view points into the constant tables, so it stays valid for the whole run. Codes below 32,
// 127 to 160 and 221 to 223 give an empty view, which callers must expect.
std::string_view SymbolName(char c) {
  // Where char is signed, codes from 128 up would be negative and miss the range tests below.
  int code = static_cast<uint8_t>(c);
  // "ã" is 227 and becomes 195, entry 34 of kUpperNames, "A com til". Codes 253 to 255 become 221
  // to 223 and so have no name.
  if (code >= 224) code -= 32;
  if (code >= 32 && code <= 126) return kPrintableNames[code - 32];
  if (code >= 161 && code <= 220) return kUpperNames[code - 161];
  return {};
}

}  // namespace zb::quiva
