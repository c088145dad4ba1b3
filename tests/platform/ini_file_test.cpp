/*
 * Checks how values are looked up in INI text: matching of sections and keys, trimming, quotes,
 * line ends, defaults and the cut to a capacity. A table of cases runs each lookup by two routes,
 * straight from the text and through a parsed IniFile, and both must agree. The remaining tests
 * cover whether a key is present and reading from a path.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace zb {
namespace {

// One lookup and its result. `name` becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct IniCase {
  const char* name;
  // A std::string rather than a C string, so that a case can hold a NUL byte.
  std::string contents;
  const char* section;
  const char* key;
  // Counts a place for a terminator: 5 keeps four characters, and both 1 and 0 give an empty
  // value.
  size_t capacity;
  std::string expected;  // default is "DEF"
};

// Just over 100,000 characters on one line; the key on the line after it must still be found.
const std::string kLongLine = "X=" + std::string(100000, 'a');

class IniTable : public ::testing::TestWithParam<IniCase> {};

// Each case read once from the text and once through the parsed file.
TEST_P(IniTable, ReadsValue) {
  const IniCase& c = GetParam();
  EXPECT_EQ(ReadProfileString(c.contents, c.section, c.key, "DEF", c.capacity), c.expected);
  // Find returns the whole value or nothing, so the default and the cut are applied here to match
  // what ReadProfileString does in one call.
  EXPECT_EQ(CutToCapacity(IniFile(c.contents).Find(c.section, c.key).value_or("DEF"), c.capacity),
            c.expected);
}

// Some cases depend on order. Only the first section of a name is searched, so a key in a second
// [A] is not found. Quotes go before the cut: "123456" in quotes with capacity 5 gives 1234, while
// cutting first would leave an unmatched quote and three digits. The two NUL cases give their
// lengths, 12 and 10, because a string built from a bare literal would end at the NUL. A byte
// order mark is skipped only at the start of the text; later it keeps [A] from being seen as a
// section.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniTable,
    ::testing::Values(
        IniCase{"plain", "[VIDEO]\nFONTE=Lucida Console\n", "VIDEO", "FONTE", 80, "Lucida Console"},
        IniCase{"case_insensitive", "[video]\nfonte=Mono\n", "VIDEO", "FONTE", 80, "Mono"},
        IniCase{"blanks_trimmed", "  [ VIDEO ]  \n\t FONTE \t=  Mono  \t\n", "VIDEO", "FONTE", 80,
                "Mono"},
        IniCase{"first_key_wins", "[A]\nK=1\nK=2\n", "A", "K", 80, "1"},
        IniCase{"first_section_wins", "[A]\nX=0\n[B]\nK=b\n[A]\nK=2\n", "A", "K", 80, "DEF"},
        IniCase{"other_section_ignored", "[A]\nK=a\n[B]\nK=b\n", "B", "K", 80, "b"},
        IniCase{"key_before_section", "K=0\n[A]\n", "A", "K", 80, "DEF"},
        IniCase{"missing_section", "[A]\nK=1\n", "B", "K", 80, "DEF"},
        IniCase{"missing_key", "[A]\nK=1\n", "A", "L", 80, "DEF"},
        IniCase{"empty_value", "[A]\nK=\n", "A", "K", 80, ""},
        IniCase{"no_equals_is_empty_key", "[A]\nK\n", "A", "K", 80, ""},
        IniCase{"value_keeps_equals", "[A]\nK=a=b\n", "A", "K", 80, "a=b"},
        IniCase{"comment_line", "[A]\n;K=1\nK=2\n", "A", "K", 80, "2"},
        IniCase{"double_quotes_dropped", "[VIDEO]\nFONTE=\"Lucida Console\"\n", "VIDEO", "FONTE",
                80, "Lucida Console"},
        IniCase{"single_quotes_dropped", "[A]\nK='a b'\n", "A", "K", 80, "a b"},
        IniCase{"unmatched_quote_kept", "[A]\nK=\"ab'\n", "A", "K", 80, "\"ab'"},
        IniCase{"lone_quote_kept", "[A]\nK=\"\n", "A", "K", 80, "\""},
        IniCase{"quotes_dropped_before_cut", "[A]\nK=\"123456\"\n", "A", "K", 5, "1234"},
        IniCase{"cut_to_capacity", "[A]\nK=123456\n", "A", "K", 5, "1234"},
        IniCase{"capacity_one", "[A]\nK=123456\n", "A", "K", 1, ""},
        IniCase{"capacity_zero", "[A]\nK=123456\n", "A", "K", 0, ""},
        IniCase{"default_cut_too", "", "A", "K", 3, "DE"},
        IniCase{"crlf", "[A]\r\nK=1\r\nL=2\r\n", "A", "L", 80, "2"},
        IniCase{"lone_cr", "[A]\rK=1\rL=2", "A", "L", 80, "2"},
        IniCase{"no_last_newline", "[A]\nK=last", "A", "K", 80, "last"},
        IniCase{"nul_ends_value", std::string("[A]\nK=ab\0cd\n", 12), "A", "K", 80, "ab"},
        IniCase{"nul_elsewhere", std::string("\0\n[A]\nK=1\n", 10), "A", "K", 80, "1"},
        IniCase{"unclosed_section", "[A\nK=1\n", "A", "K", 80, "1"},
        IniCase{"long_line", "[A]\n" + kLongLine + "\nK=ok\n", "A", "K", 80, "ok"},
        IniCase{"byte_order_mark", "\xEF\xBB\xBF[A]\r\nK=1\r\n", "A", "K", 80, "1"},
        IniCase{"mark_only_at_start", "[B]\n\xEF\xBB\xBF[A]\nK=1\n", "A", "K", 80, "DEF"},
        IniCase{"latin1_bytes", "[TRADUTOR]\nNOME=\xe3o\n", "TRADUTOR", "NOME", 80, "\xe3o"}),
    [](const ::testing::TestParamInfo<IniCase>& info) { return std::string(info.param.name); });

TEST(IniFile, KeyPresentEvenWhenEmpty) {
  // One key has an empty value and the other has no equals sign. Both count as present, which a
  // lookup returning an empty string could not tell from an empty default.
  const std::string contents = "[VIDEO]\nCORFUNDO=\nCORLETRA\n";
  EXPECT_TRUE(ProfileKeyPresent(contents, "video", "CORFUNDO"));
  EXPECT_TRUE(ProfileKeyPresent(contents, "VIDEO", "corletra"));
  EXPECT_FALSE(ProfileKeyPresent(contents, "VIDEO", "AMPLIF"));
  EXPECT_FALSE(ProfileKeyPresent(contents, "BRAILLE", "CORFUNDO"));
}

TEST(IniFile, ReadsFromFileAndDefaultsWhenMissing) {
  const test::TempFolder folder;
  // A reference into `folder`, which must therefore live as long as the paths are used.
  const std::filesystem::path& dir = folder.path();
  std::filesystem::path file = dir / "ZEMBRA.INI";
  // Binary mode keeps the CR LF pairs as written, and the unnamed stream closes at the end of the
  // statement, before the file is read.
  std::ofstream(file, std::ios::binary) << "[BRAILLE]\r\nMODO=2\r\n";
  EXPECT_EQ(ReadProfileStringFile(file.string(), "braille", "modo", "0", 80), "2");
  EXPECT_EQ(ReadProfileStringFile((dir / "none.ini").string(), "BRAILLE", "MODO", "0", 80), "0");
  // A folder where a file is expected behaves like a missing file.
  EXPECT_EQ(ReadProfileStringFile(dir.string(), "BRAILLE", "MODO", "0", 80), "0");
}

}  // namespace
}  // namespace zb
