/*
 * Builds the fixtures' data: the path of the language files, the br4 symbols and a diphone list
 * that pairs each symbol with every symbol, itself included, so no pair of the alphabet is
 * missing.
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

std::string FullDiphoneList() {
  std::string list;
  for (const auto& first : Br4Alphabet())
    for (const auto& second : Br4Alphabet()) list += first + "-" + second + "\n";
  return list;
}

}  // namespace zb::quiva::test
