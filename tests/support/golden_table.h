#pragma once
// Golden tables: one case a line, "input TAB expected"; blank lines and
// lines starting with '#' are notes.
#include <fstream>
#include <string>
#include <vector>

namespace zb::test {

struct GoldenRow {
  std::string input;
  std::string expected;
};

struct GoldenTable {
  std::vector<GoldenRow> rows;  // none when the file cannot be read
  std::vector<std::string> linesWithoutTab;
};

inline GoldenTable ReadGoldenTable(const std::string& path) {
  GoldenTable table;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      table.linesWithoutTab.push_back(line);
    } else {
      table.rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
  }
  return table;
}

}  // namespace zb::test
