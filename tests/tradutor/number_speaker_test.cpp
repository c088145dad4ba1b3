/*
 * Checks how NumberSpeaker turns numbers, times and dates into words and how these reach the sound
 * sink. The fixture writes small WAV files to a temporary folder, has the speaker gather them
 * through a FileCache, and compares the events of a RecordingSink: "img:" for samples the speaker
 * joined, "snd:" for sounds it asked for by name. Events pile up until cleared, so a test empties
 * them before each utterance it checks.
 */
#include "tradutor/number_speaker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text_encoding.h"
#include "tests/support/golden_table.h"
#include "tests/tradutor/test_support.h"

namespace zb {
namespace {

TEST(NumberToWords, GoldenValues) {
  const test::GoldenTable golden = test::ReadGoldenTable(test::FixturePath("number_words.golden"));
  ASSERT_TRUE(golden.linesWithoutTab.empty()) << golden.linesWithoutTab.front();
  // An empty table would let the loop below pass without checking anything.
  EXPECT_GE(golden.rows.size(), 20u);
  for (const test::GoldenRow& row : golden.rows) {
    // The words end with "|", so that trailing blanks show.
    ASSERT_FALSE(row.expected.empty()) << row.input;
    const std::string words = row.expected.substr(0, row.expected.size() - 1);
    EXPECT_EQ(NumberSpeaker::NumberToWords(std::stoi(row.input)), Utf8ToCp1252(words)) << row.input;
  }
}

class FixedClock : public Clock {
 public:
  LocalDateTime now;
  LocalDateTime Local() const override { return now; }
  LocalDateTime Utc() const override { return now; }
  uint64_t Milliseconds() const override { return 0; }
  void Sleep(uint32_t) override {}
};

// Word files whose samples are their own names plus "|", so the played
// images spell out which files were gathered, in order.
class NumberFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.str();
    for (const char* name :
         {"_zero", "_um", "_uma", "_dois", "_duas", "_tres", "_cinco", "_sete", "_doze",
          "_treze", "_dezesse", "_dezeset", "_vinte", "_noventa", "_nove", "_cem", "_cento",
          "_mil", "_milhao", "_milhoes", "_e", "_trinta"})
      WriteWord(name, std::string(name) + "|");
  }
  // Written files are read afresh, as after the voice is opened again.
  void WriteWord(const std::string& name, const std::string& samples) {
    test::WriteBytes(dir.path() / (name + ".wav"),
                     test::MakeWav(std::vector<uint8_t>(samples.begin(), samples.end())));
    recordings.Clear();
  }
  // Clears the events but not headerMismatch, so one check at the end of a test covers the images
  // played before it.
  std::vector<std::string> SpeakValue(int32_t value, uint8_t feminine) {
    sink.events.clear();
    speaker.SpeakNumber(NumberSpeaker::NumberToWords(value), feminine);
    return sink.events;
  }

  test::TempFolder dir;
  std::string folder;
  test::RecordingSink sink;
  FixedClock clock;
  FileCache recordings;
  // Declared last: members are built in order of declaration, and the speaker is handed four of
  // those above.
  NumberSpeaker speaker{sink, recordings, folder, clock};
};

using Events = std::vector<std::string>;

std::vector<size_t> ImageSizes(const Events& events) {
  std::vector<size_t> sizes;
  for (const auto& e : events)
    if (e.starts_with("img:")) sizes.push_back(e.size() - 4);
  return sizes;
}

// Cut to eight characters, "_dezesseis" and "_dezessete" would both be "_dezesse", so 17 has
// "_dezeset" for itself. The feminine flag turns "um" and "dois" into "uma" and "duas", also at
// the end of 21, but leaves 12 alone.
TEST_F(NumberFixture, WordsAreGatheredIntoOneSound) {
  struct Case {
    int32_t value;
    uint8_t feminine;
    Events played;
  } cases[] = {
      {116, 0, {"img:_cento|_e|_dezesse|"}},
      {17, 0, {"img:_dezeset|"}},
      {1000, 1, {"img:_mil|"}},
      {1000000, 0, {"img:_um|_milhao|"}},
      {2000000, 0, {"img:_dois|_milhoes|"}},
      {21, 1, {"img:_vinte|_e|_uma|"}},
      {2, 1, {"img:_duas|"}},
      {12, 1, {"img:_doze|"}},
      {1, 0, {"img:_um|"}},
      {0, 0, {"img:_zero|"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SpeakValue(c.value, c.feminine), c.played) << c.value;
  EXPECT_FALSE(sink.headerMismatch);
}

TEST_F(NumberFixture, MissingShortAndOversizedFiles) {
  sink.events.clear();
  speaker.SpeakNumber("um  quatro dois", 0);  // no "_quatro" file
  EXPECT_EQ(sink.events, Events{"img:_um|_dois|"});

  test::WriteFile(dir.path() / "_cinco.wav", "RIFF");  // shorter than its header
  recordings.Clear();
  EXPECT_EQ(SpeakValue(5, 0), Events{});

  // Words that do not fit together are played as separate sounds, none cut.
  WriteWord("_sete", std::string(20000, 's'));
  WriteWord("_nove", std::string(20000, 'n'));
  // 97 is "noventa e sete": "_noventa|" and "_e|" give 9 + 3 = 12 samples, which still fit before
  // the 20000.
  EXPECT_EQ(ImageSizes(SpeakValue(97, 0)), (std::vector<size_t>{12 + 20000}));
  sink.events.clear();
  speaker.SpeakNumber("sete nove sete", 0);
  EXPECT_EQ(ImageSizes(sink.events), (std::vector<size_t>{20000, 20000, 20000}));

  // A file larger than the buffer is played by itself, in parts.
  WriteWord("_tres", std::string(30000, 'a') + std::string(5000, 'b'));
  sink.events.clear();
  speaker.SpeakNumber("um tres um", 0);
  // The 35000 samples of "_tres" go out as 30000 and 5000. The first "um" is played before them by
  // itself; the last one joins the 5000 left over.
  EXPECT_EQ(ImageSizes(sink.events), (std::vector<size_t>{4, 30000, 5000 + 4}));
  EXPECT_EQ(sink.events.back(), "img:" + std::string(5000, 'b') + "_um|");
  EXPECT_FALSE(sink.headerMismatch);
}

// Each word file is read once and kept: a number said again plays the kept
// recordings even when the files are gone.
TEST_F(NumberFixture, WordFilesReadOnce) {
  EXPECT_EQ(SpeakValue(12, 0), Events{"img:_doze|"});
  std::filesystem::remove(dir.path() / "_doze.wav");
  EXPECT_EQ(SpeakValue(12, 0), Events{"img:_doze|"});
  recordings.Clear();
  EXPECT_EQ(SpeakValue(12, 0), Events{});
}

// Hours are feminine and minutes masculine, so 1 is "_uma" before "_hora" but "_um" before
// "_minuto". Minute 0 is not spoken; hour 0 is, with the singular "_hora".
TEST_F(NumberFixture, TimeOfDay) {
  sink.events.clear();
  speaker.SpeakTimeOf(13, 1);
  EXPECT_EQ(sink.events, (Events{"img:_treze|", "snd:_horas", "img:_um|", "snd:_minuto"}));
  sink.events.clear();
  speaker.SpeakTimeOf(1, 0);
  EXPECT_EQ(sink.events, (Events{"img:_uma|", "snd:_hora"}));
  sink.events.clear();
  clock.now.hour = 0;
  clock.now.minute = 30;
  speaker.SpeakTime();
  EXPECT_EQ(sink.events, (Events{"img:_zero|", "snd:_hora", "img:_trinta|", "snd:_minutos"}));
}

// Day 1 is the ordinal "_primeir", while 2 and 12 are plain numbers. 2005 is played as 2000, a
// named "_e" and 5; 1999 is spoken as 99, whose "_e" lies inside the number's own image.
TEST_F(NumberFixture, Dates) {
  sink.events.clear();
  speaker.SpeakDateOf(1, 3, 2005);  // a Tuesday
  EXPECT_EQ(sink.events, (Events{"snd:_Terca", "snd:_primeir", "snd:_de", "snd:_Marco",
                                 "snd:_de", "img:_dois|_mil|", "snd:_e", "img:_cinco|"}));
  sink.events.clear();
  clock.now.year = 1999;
  clock.now.month = 9;
  clock.now.day = 2;
  speaker.SpeakDate();  // a Thursday
  EXPECT_EQ(sink.events, (Events{"snd:_Quinta", "img:_dois|", "snd:_de", "snd:_Setembr",
                                 "snd:_de", "img:_noventa|_e|_nove|"}));
  sink.events.clear();
  speaker.SpeakDateOf(12, 2, 2000);  // a Saturday
  EXPECT_EQ(sink.events, (Events{"snd:_Sabado", "img:_doze|", "snd:_de", "snd:_Feverei",
                                 "snd:_de", "img:_dois|_mil|"}));
}

// Takes day, month, year and counts from 0 for Sunday to 6 for Saturday. 1900 divides by 4 but is
// no leap year: a 29 February there would move 1 March from 4 to 5.
TEST(WeekdayOf, KnownDates) {
  EXPECT_EQ(NumberSpeaker::WeekdayOf(1, 1, 2000), 6);
  EXPECT_EQ(NumberSpeaker::WeekdayOf(29, 2, 2024), 4);
  EXPECT_EQ(NumberSpeaker::WeekdayOf(25, 12, 2022), 0);
  EXPECT_EQ(NumberSpeaker::WeekdayOf(1, 3, 1900), 4);
}

}  // namespace
}  // namespace zb
