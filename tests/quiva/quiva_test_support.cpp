#include "tests/quiva/quiva_test_support.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zb::quiva::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quiva-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

std::string TempDir::Path(std::string_view name) const { return (path_ / name).string(); }

std::string TempDir::File(std::string_view name, std::string_view contents) const {
  const std::string path = Path(name);
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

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
