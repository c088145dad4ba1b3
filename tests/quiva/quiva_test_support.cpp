/*
 * Converts between the engine's items and the short texts of the test tables, and supplies the
 * language data the tests share. Texts become items on the way into the engine and its results
 * become texts again, so a test compares plain lists of strings. A word's code and text are joined
 * by a bar, and reading splits them at the first one.
 */
#include "tests/quiva/quiva_test_support.h"

#include <sstream>

namespace zb::quiva::test {

std::string SourceDataFolder() { return std::string(ZB_SOURCE_DIR) + "/data/quiva/"; }

std::vector<std::string> Br4Alphabet() {
  std::istringstream symbols(
      "_ a @ b d e ee en f g h i in j k l lh m m2 n nh o on oo p r r2 rr s s2 t u un v w x y z");
  std::vector<std::string> alphabet;
  for (std::string symbol; symbols >> symbol;) alphabet.push_back(symbol);
  return alphabet;
}

// The 38 symbols give 38 * 38 = 1444 lines, a symbol paired with itself included.
std::string FullDiphoneList() {
  std::string list;
  for (const auto& first : Br4Alphabet())
    for (const auto& second : Br4Alphabet()) list += first + "-" + second + "\n";
  return list;
}

// Loaded at the first call and never deleted, so the reference stays valid until the program ends.
const StressWords& ShippedStressWords() {
  static const StressWords* words = [] {
    auto* loaded = new StressWords;
    loaded->LoadStressWords(SourceDataFolder() + "portug.ton");
    return loaded;
  }();
  return *words;
}

std::string ItemText(const Item& item) {
  switch (item.kind) {
    case ItemKind::WordEnd: return "";
    case ItemKind::Word: return ";" + item.code + "|" + item.text;
    default: break;
  }
  std::string text = item.stressed ? ">" : "";
  // The stress mark comes before the syllable mark, which is the code page 1252 byte of "¨".
  if (item.syllableStart) text += '\xA8';
  if (item.Is(ItemKind::Pause) && item.text.empty())
    return text + "_ " + std::to_string(item.milliseconds);
  return text + item.text;
}

std::vector<std::string> ItemTexts(const std::vector<Item>& items) {
  std::vector<std::string> texts;
  for (const Item& item : items) texts.push_back(ItemText(item));
  return texts;
}

std::vector<std::string> PhraseTexts(const std::vector<PhraseWord>& words) {
  std::vector<std::string> texts;
  for (const PhraseWord& word : words) texts.push_back("[" + word.klass + "]" + word.word);
  return texts;
}

std::vector<std::string> CodedTexts(const std::vector<Item>& words) {
  std::vector<std::string> texts;
  for (const Item& word : words) texts.push_back(word.code + "|" + word.text);
  return texts;
}

std::vector<Item> WordsOf(const std::vector<std::string>& codedTexts) {
  std::vector<Item> words;
  for (std::string_view text : codedTexts) {
    const size_t bar = text.find('|');
    // Without a bar the whole text is the code and the word is empty.
    words.push_back(bar == std::string_view::npos
                        ? Item::Word(std::string(text), "")
                        : Item::Word(std::string(text.substr(0, bar)), std::string(text.substr(bar + 1))));
  }
  return words;
}

std::vector<Item> ItemsOf(const std::vector<std::string>& texts) {
  std::vector<Item> items;
  for (const std::string& text : texts) {
    Item item;
    // The empty text must be tested first, since front() needs a character. A text that
    // ParseRuleOutput rejects adds no item.
    if (text.empty()) items.push_back(Item::End());
    else if (text.front() == ';') items.push_back(WordsOf({text.substr(1)}).front());
    else if (ParseRuleOutput(text, item)) items.push_back(std::move(item));
  }
  return items;
}

}  // namespace zb::quiva::test
