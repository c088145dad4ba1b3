#pragma once
// Helpers of the Quiva engine's tests: the shipped language files and the
// br4 alphabet, beside the shared code page 1252 and temporary-folder helpers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"
#include "quiva/item.h"
#include "quiva/prosody.h"
#include "quiva/stress_words.h"
#include "tests/support/cp1252.h"
#include "tests/support/temp_folder.h"

namespace zb::quiva::test {

using zb::test::Cp;
using zb::test::TempFolder;
inline std::string Utf8(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }

// The folder of the shipped language files (data/quiva).
std::string SourceDataFolder();
// A diphone list holding every pair of the br4 alphabet (no repairs).
std::string FullDiphoneList();
std::vector<std::string> Br4Alphabet();
// The shipped stress word list.
const StressWords& ShippedStressWords();

// Items written as the tables of the tests write them, one text each: ""
// ends a word, ";555|casa" is a word with its prosody code, and a phoneme
// or pause as a rules file writes it, ">" before the stressed one ("¨a",
// ">k", "_,", "_ 30").
std::string ItemText(const Item& item);
std::vector<std::string> ItemTexts(const std::vector<Item>& items);
std::vector<Item> ItemsOf(const std::vector<std::string>& texts);
// Phrase words as "[XX]casa" texts.
std::vector<std::string> PhraseTexts(const std::vector<PhraseWord>& words);
// Word items as "555|casa" texts, and from them.
std::vector<std::string> CodedTexts(const std::vector<Item>& words);
std::vector<Item> WordsOf(const std::vector<std::string>& codedTexts);

}  // namespace zb::quiva::test
