#include "tradutor/diphone_voice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/configuration.h"
#include "tests/tradutor/test_support.h"

namespace zb {
namespace {

using test::Runs;

// A voice on a fixture database. Unit samples are constant per unit so the
// output shows which units were copied and how much of each.
class VoiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    letters = dir.path() / "letras";
    diphones = dir.path() / "difones";
    std::filesystem::create_directories(letters);
    std::filesystem::create_directories(diphones);
    test::WriteFile(dir.path() / "ZEMBRA.INI", "[TRADUTOR]\ndirLetras=" + letters.string() +
                                                   "\nDIRDIFONES=" + diphones.string() + "\n");
    test::WriteFile(diphones / "regras.rgr", "(A)=a|\n(K)=k|\n");
    test::WriteFile(diphones / "portug.exc", "");
    test::WriteBytes(letters / "_44.wav", test::MakeWav(std::vector<uint8_t>(50, 44)));
    test::WriteBytes(letters / "_TRACO.wav", test::MakeWav(std::vector<uint8_t>(70, 45)));
    paths.systemDir = dir.str();
    paths.dataRoot = dir.str() + "nodata/";
    WriteUnits({{"$KA", 1000, 10},
                {"$A", 300, 20},
                {"$KACIRC", 200, 30},
                {"$NN", 500, 40},
                {"$K", 100, 50},
                {"$ACIRC", 150, 60},
                {"$SHORT", 300, 70}});
  }

  void WriteUnits(const std::vector<test::FixtureUnit>& units) {
    test::WriteDatabase(diphones, "DIFONES2", units);
  }

  std::vector<uint8_t> AllSamples() const {
    std::vector<uint8_t> all;
    for (const auto& image : sink.images) all.insert(all.end(), image.begin(), image.end());
    return all;
  }

  std::string Speak(std::string_view phonemes, uint8_t spell = 0) {
    sink.images.clear();
    voice.SynthesizeText(phonemes, spell);
    EXPECT_FALSE(sink.headerMismatch);
    return Runs(AllSamples());
  }

  // Opens the voice as speech start does: with the system folder's
  // ZEMBRA.INI as it is now.
  int32_t OpenVoice() { return voice.OpenDiphoneVoice(Configuration(paths).SystemFile()); }

  test::TempFolder dir;
  std::filesystem::path letters, diphones;
  Paths paths;
  test::RecordingSink sink;
  RandomGenerator random;
  DiphoneVoice voice{sink, random, paths};
};

TEST_F(VoiceFixture, OpensAndFindsEveryUnitByHalving) {
  ASSERT_EQ(OpenVoice(), 0);
  EXPECT_EQ(voice.voiceLettersFolder(), letters.string() + "/");
  EXPECT_EQ(voice.diphoneIndex().size(), 7u);
  for (const char* name : {"$A", "$ACIRC", "$K", "$KA", "$KACIRC", "$NN", "$SHORT"})
    EXPECT_GE(voice.FindIndexEntry(name), 0) << name;
  EXPECT_EQ(voice.FindIndexEntry("$B"), -1);
  EXPECT_EQ(voice.FindIndexEntry("$KAC"), -1);
}

TEST_F(VoiceFixture, OpenFailureCodes) {
  struct Case {
    const char* removed;
    int32_t code;
  } cases[] = {{"difones/portug.exc", 2}, {"difones/regras.rgr", 2}, {"difones/DIFONES2.DIF", 1},
               {"difones/DIFONES2.IND", 1}, {"letras", 1}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir.path() / c.removed);
    EXPECT_EQ(OpenVoice(), c.code) << c.removed;
    EXPECT_FALSE(voice.IsOpen());
    voice.CloseDiphoneVoice();
    voice.SynthesizeText("[ka]");
    EXPECT_TRUE(sink.images.empty());
  }
}

// A FIFO in place of a data file would block the voice's start for good:
// each is refused at once and said on standard error.
TEST_F(VoiceFixture, SpecialFilesAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    int32_t code;
  } cases[] = {{"difones/DIFONES2.IND", 1}, {"difones/DIFONES2.DIF", 1},
               {"difones/regras.rgr", 2}, {"difones/portug.exc", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = dir.path() / c.name;
    const std::filesystem::path kept = path.string() + ".kept";
    std::filesystem::rename(path, kept);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenVoice(), c.code);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(path.string() + ": skipped, not a regular file"),
              std::string::npos);
    std::filesystem::remove(path);
    std::filesystem::rename(kept, path);
  }
  // A recorded letter sound: the letter takes its fallback instead.
  ASSERT_EQ(mkfifo((letters / "_33.wav").c_str(), 0600), 0);
  ASSERT_EQ(OpenVoice(), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(voice.AppendLetterSound("_33"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("_33.wav: skipped, not a regular file"),
            std::string::npos);
}

// A data file that is there but cannot be opened is said with the system's
// own reason: a link that leads round in a circle (any user), a file without
// read permission (a normal user; root reads it anyway).
TEST_F(VoiceFixture, UnopenableFilesAreSaidWithTheirReason) {
  for (const char* name : {"difones/DIFONES2.IND", "difones/DIFONES2.DIF"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = dir.path() / name;
    const std::filesystem::path kept = path.string() + ".kept";
    std::filesystem::rename(path, kept);
    std::filesystem::create_symlink(path.filename(), path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenVoice(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(path.string() + ": skipped, " +
                                                          std::strerror(ELOOP)),
              std::string::npos);
    std::filesystem::remove(path);
    std::filesystem::rename(kept, path);
    if (geteuid() == 0) continue;
    std::filesystem::permissions(path, std::filesystem::perms::none);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenVoice(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(path.string() + ": skipped, " +
                                                          std::strerror(EACCES)),
              std::string::npos);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
  }
}

// Damaged data is said once, naming the file and the damage; the voice
// keeps its fallbacks.
TEST_F(VoiceFixture, DamagedDataIsSaidOnce) {
  const std::filesystem::path index = diphones / "DIFONES2.IND";
  std::filesystem::resize_file(index, std::filesystem::file_size(index) - 4);
  std::filesystem::resize_file(diphones / "DIFONES2.DIF", 500);
  test::WriteFile(diphones / "regras.rgr", "(A)=a|\n\nnot a rule\n(K)=k|\n)(\n");
  test::WriteFile(letters / "_44.wav", "RIFF....WAVEjunk");
  testing::internal::CaptureStderr();
  ASSERT_EQ(OpenVoice(), 0);
  EXPECT_FALSE(voice.AppendLetterSound("_44"));
  EXPECT_FALSE(voice.AppendLetterSound("_44"));
  ASSERT_EQ(OpenVoice(), 0);
  const std::string errors = testing::internal::GetCapturedStderr();
  for (const std::string& expected :
       {index.string() + ": damaged unit index: 101 bytes are not a whole number of 15-byte entries",
        index.string() + ": damaged unit index or sample file: ",
        (diphones / "regras.rgr").string() + ": damaged rule file: 2 lines are not rules (the first is line 3)",
        (letters / "_44.wav").string() + ": damaged recording: no WAV sample data found"}) {
    const size_t at = errors.find(expected);
    EXPECT_NE(at, std::string::npos) << expected << "\n" << errors;
    EXPECT_EQ(errors.find(expected, at + 1), std::string::npos) << "said twice: " << expected;
  }
}

TEST_F(VoiceFixture, FoldersDefaultToTheDataRoot) {
  std::filesystem::remove(dir.path() / "ZEMBRA.INI");
  EXPECT_EQ(OpenVoice(), 1);
  paths.dataRoot = dir.str();
  std::filesystem::rename(letters, dir.path() / "som-letras");
  std::filesystem::create_directories(dir.path() / "som");
  std::filesystem::rename(dir.path() / "som-letras", dir.path() / "som" / "letras");
  std::filesystem::rename(diphones, dir.path() / "som" / "difones");
  EXPECT_EQ(OpenVoice(), 0);
  EXPECT_EQ(voice.diphoneFolder(), dir.str() + "som/difones/");
}

TEST_F(VoiceFixture, CutRules) {
  struct Case {
    const char* name;
    int32_t cut, minimum, mode;
    double factor;
    const char* runs;
  } cases[] = {
      {"$KA", 400, 0, 1, 1.0, "10x600"},     {"$KA", 400, 0, 2, 1.0, "10x1000"},
      {"$KA", 400, 700, 0, 1.0, "10x700"},   {"$KA", 400, 0, 1, 0.9, "10x540"},
      {"$SHORT", 400, 0, 1, 1.0, ""},        {"$SHORT", 400, 500, 1, 1.0, "70x300"},
      {"$A", 400, 0, 1, 1.0, "20x300"},      {"$KA", -50, -9, 1, 1.0, "10x1000"},
  };
  ASSERT_EQ(OpenVoice(), 0);
  for (const auto& c : cases) {
    voice.SetDiphoneParameters(c.cut, c.minimum, 100);
    sink.images.clear();
    EXPECT_TRUE(voice.AppendDiphone(c.name, c.mode, c.factor));
    voice.FlushOutput();
    EXPECT_EQ(Runs(AllSamples()), c.runs) << c.name << " cut " << c.cut << " min " << c.minimum;
  }
}

TEST_F(VoiceFixture, FallbacksForMissingUnits) {
  WriteUnits({{"$KACIRC", 200, 30}, {"$NN", 500, 40}, {"$K", 100, 50}, {"$OCIRC", 150, 60},
              {"$A", 300, 20}});
  ASSERT_EQ(OpenVoice(), 0);
  std::vector<std::string> trace;
  voice.SetUnitTrace([&](const UnitLookup& l) {
    trace.push_back(std::string(l.depth, '>') + l.name + "=" +
                    std::to_string(static_cast<int>(l.outcome)));
  });
  // $KATIL: $KACIRC stressed with factor 0.9, then $NN unstressed with 0.9.
  EXPECT_EQ(Speak("[ka~]"), "30x180 40x90");
  EXPECT_EQ(trace, (std::vector<std::string>{"$kaTIL=1", ">$kaCIRC=0", ">$nn=0"}));
  // $KA: $K with factor 0.9 then $A (a two-character unit is never cut).
  EXPECT_EQ(Speak("[ka]"), "50x90 20x300");
  // A missing closed vowel after a phone: the phone, then the vowel with CIRC.
  voice.SetDiphoneParameters(0, 0, 100);
  EXPECT_EQ(Speak("[ko^]"), "50x90 60x150");
  // Phone letters spelling "til" in lower case are not the mark of a nasal
  // vowel: the missing unit is spoken phone by phone, never as $KACIRC + $NN.
  trace.clear();
  voice.SpeakUnit("$katil", 2, 1.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"$katil=1", ">$kati=1", ">>$kat=1", ">>>$ka=1", ">>>>$k=0",
                                             ">>>>$a=0", ">>>$t=2", ">>$i=2", ">$l=2"}));
  // A consonant cluster at a word's end: its consonants; a digraph stays whole.
  WriteUnits({{"$T", 100, 50}, {"$R", 100, 60}, {"$NH", 100, 70}, {"$K", 100, 80}});
  ASSERT_EQ(OpenVoice(), 0);
  EXPECT_EQ(Speak("[tr]"), "50x90 60x100");
  trace.clear();
  voice.SpeakUnit("$knh", 2, 1.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"$knh=1", ">$k=0", ">$nh=0"}));
}

TEST_F(VoiceFixture, MissingSinglePhoneIsNoiseFromTheSharedGenerator) {
  ASSERT_EQ(OpenVoice(), 0);
  random.SetRandomSeed(1234);
  RandomGenerator replay;
  replay.SetRandomSeed(1234);
  std::string runs = Speak("[b]");
  auto samples = AllSamples();
  ASSERT_EQ(samples.size(), 300u);
  for (uint8_t s : samples) EXPECT_EQ(s, 88 + replay.NextRandom(80));
  EXPECT_EQ(random.RandomSeed(), replay.RandomSeed());
}

TEST_F(VoiceFixture, PausesAndRecordedSounds) {
  ASSERT_EQ(OpenVoice(), 0);
  voice.SetDiphoneParameters(0, 0, 250);
  EXPECT_EQ(Speak("[ /_,]"), "128x4000");
  EXPECT_EQ(Speak("[ /_,]", 1), "44x50");
  EXPECT_EQ(Speak("[a][a]"), "20x300 128x200 20x300");
  EXPECT_EQ(Speak("[|]"), "45x70");
  EXPECT_EQ(Speak(""), "");
  EXPECT_TRUE(sink.images.empty());
}

TEST_F(VoiceFixture, LongTextIsPlayedInPiecesThatCutNoUnit) {
  ASSERT_EQ(OpenVoice(), 0);
  voice.SetDiphoneParameters(0, 0, 0);
  std::string text;
  for (int i = 0; i < 150; ++i) text += "[ka]";
  Speak(text);
  ASSERT_GE(sink.images.size(), 3u);
  size_t total = 0;
  for (const auto& image : sink.images) {
    EXPECT_LT(image.size(), 63956u);
    EXPECT_EQ(image.size() % 1000, 0u) << "a unit was cut";
    total += image.size();
  }
  EXPECT_EQ(total, 150u * 1000u);
}

TEST_F(VoiceFixture, LyingIndexEntriesAreSkipped) {
  std::vector<uint8_t> index;
  auto add = [&](const char* name, uint16_t count, uint32_t offset) {
    DiphoneIndexEntry e{};
    e.nameLength = static_cast<uint8_t>(std::strlen(name));
    std::memcpy(e.name, name, e.nameLength);
    e.sampleCount = count;
    e.offset = offset;
    auto* p = reinterpret_cast<uint8_t*>(&e);
    index.insert(index.end(), p, p + sizeof e);
  };
  add("$D", 10, 190);            // out of order: found all the same
  add("$A", 100, 0);
  add("$B", 100, 0xFFFFFFF0u);  // offset beyond the file
  add("$C", 60000, 50);         // runs past the end
  index.push_back(0xFF);  // a partial entry is ignored
  const std::vector<uint8_t> samples(200, 7);
  test::WriteBytes(diphones / "DIFONES2.IND", index);
  test::WriteBytes(diphones / "DIFONES2.DIF", samples);
  // The same checks whether the database comes from its files or from memory.
  for (bool fromFiles : {true, false}) {
    SCOPED_TRACE(fromFiles ? "files" : "memory");
    if (fromFiles) {
      ASSERT_EQ(OpenVoice(), 0);
    } else {
      voice.OpenDiphoneVoiceFromBytes(
          std::string_view(reinterpret_cast<const char*>(index.data()), index.size()),
          std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size()));
    }
    EXPECT_EQ(voice.diphoneIndex().size(), 2u);
    EXPECT_FALSE(voice.AppendDiphone("$B", 2, 1.0));
    EXPECT_FALSE(voice.AppendDiphone("$C", 2, 1.0));
    EXPECT_TRUE(voice.AppendDiphone("$D", 2, 1.0));
    EXPECT_TRUE(voice.AppendDiphone("$A", 2, 1.0));
  }
}

// The samples are read at open: a sample file cut short or rewritten while
// the voice speaks changes nothing it says.
TEST_F(VoiceFixture, SampleFileChangedWhileOpenIsNotRead) {
  ASSERT_EQ(OpenVoice(), 0);
  const std::string before = Speak("[ka]");
  ASSERT_EQ(before, "10x600");  // $KA, its last 400 samples cut
  test::WriteBytes(diphones / "DIFONES2.DIF", std::vector<uint8_t>(10, 99));
  EXPECT_EQ(Speak("[ka]"), before);
  std::filesystem::remove(diphones / "DIFONES2.DIF");
  EXPECT_EQ(Speak("[ka]"), before);
}

// Spelling plays a recorded sound per letter: each is read once per open,
// a changed file is read again at the next open.
TEST_F(VoiceFixture, RecordedSoundsAreReadOncePerOpen) {
  ASSERT_EQ(OpenVoice(), 0);
  EXPECT_EQ(Speak("[ /_,]", 1), "44x50");
  test::WriteBytes(letters / "_44.wav", test::MakeWav(std::vector<uint8_t>(20, 46)));
  EXPECT_EQ(Speak("[ /_,]", 1), "44x50");
  ASSERT_EQ(OpenVoice(), 0);
  EXPECT_EQ(Speak("[ /_,]", 1), "46x20");
}

TEST_F(VoiceFixture, MalformedLetterSoundsAreSilent) {
  ASSERT_EQ(OpenVoice(), 0);
  auto wav = test::MakeWav(std::vector<uint8_t>(50, 9));
  std::vector<uint8_t> noFmt = wav;
  std::memcpy(noFmt.data() + 12, "junk", 4);
  std::vector<uint8_t> lyingSize = wav;
  lyingSize[40] = 0xFF;
  lyingSize[41] = 0xFF;  // data size far beyond the file
  // An odd-sized chunk (padded to even) between "fmt " and "data".
  std::vector<uint8_t> withList = wav;
  const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 1, 2, 3, 0};
  withList.insert(withList.begin() + 36, list.begin(), list.end());
  test::WriteBytes(letters / "_1.wav", noFmt);
  test::WriteBytes(letters / "_2.wav", lyingSize);
  test::WriteBytes(letters / "_3.wav", withList);
  test::WriteBytes(letters / "_4.wav", {'R', 'I', 'F'});
  EXPECT_FALSE(voice.AppendLetterSound("_1"));
  EXPECT_TRUE(voice.AppendLetterSound("_2"));
  EXPECT_TRUE(voice.AppendLetterSound("_3"));
  EXPECT_FALSE(voice.AppendLetterSound("_4"));
  EXPECT_FALSE(voice.AppendLetterSound("_../_44"));
  voice.FlushOutput();
  EXPECT_EQ(Runs(AllSamples()), "9x100");
}

}  // namespace
}  // namespace zb
