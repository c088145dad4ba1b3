#pragma once
// Helpers of the Quiva engine's tests: the shipped language files and the
// br4 alphabet, beside the shared code page 1252 and temporary-folder helpers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_encoding.h"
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

}  // namespace zb::quiva::test
