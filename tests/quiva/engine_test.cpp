// The engine core over a fake synthesiser library: opening and its errors,
// what is written for a text, how samples become pieces or a WAV file; and
// the settings, the registry store and the rates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "quiva/quiva_engine.h"
#include "quiva/quiva_settings.h"
#include "quiva/quiva_tts.h"
#include "tests/quiva/quiva_test_support.h"

namespace zb::quiva {
namespace {

using test::Cp;

// The fake synthesiser: every phoneme line of d milliseconds makes 16 * d
// samples of value 1000 ready to read; a line holding "ERR" sets the error.
struct FakeSynth {
  std::vector<std::string> calls;  // "init:db", "write:line", "flush", "reset", "close"
  // Samples made by FakeWrite and not yet taken by FakeRead. FakeReset leaves them in place.
  size_t ready = 0;
  int initResult = 0;
  // Stays set until FakeReset clears it, so an engine that skips the reset keeps seeing the error.
  int error = 0;
  int readFailures = 0;  // this many reads return -1 with an error set
};
// The library's entry points are plain functions without a context argument, so they reach the
// current test's synthesiser through this pointer. EngineTest sets it and clears it again.
FakeSynth* fake = nullptr;

int FakeInit(char* db) { fake->calls.push_back(std::string("init:") + db); return fake->initResult; }
int FakeWrite(char* lines) {
  std::string line(lines);
  fake->calls.push_back("write:" + line);
  if (line.find("ERR") != std::string::npos) fake->error = -3;
  int ms = 0;
  // Skips the phoneme name and reads the length: "a 100" adds 16 * 100 = 1600 samples, "_ 10" adds
  // 160. Lines starting with ';' add nothing. An "ERR 100" line sets the error and still adds its
  // samples.
  if (!line.empty() && line[0] != ';' && std::sscanf(line.c_str(), "%*s %d", &ms) == 1)
    fake->ready += 16 * static_cast<size_t>(ms);
  return static_cast<int>(line.size());
}
int FakeFlush() { fake->calls.push_back("flush"); return 0; }
int FakeRead(short* buffer, int count) {
  if (fake->readFailures > 0) {
    --fake->readFailures;
    fake->error = -40;
    return -1;
  }
  // Hands out at most what is ready, so a drained synthesiser returns 0, which is different from
  // the -1 of a failed read.
  const size_t n = std::min(fake->ready, static_cast<size_t>(count));
  for (size_t i = 0; i < n; ++i) buffer[i] = 1000;
  fake->ready -= n;
  return static_cast<int>(n);
}
void FakeClose() { fake->calls.push_back("close"); }
int FakeReset() { fake->calls.push_back("reset"); fake->error = 0; return 0; }
int FakeLastError() { return fake->error; }
void FakeSetNoError(int value) { fake->calls.push_back("noerror:" + std::to_string(value)); }

// Both flags are held by pointer: a test can flip `loaded` between two opens of the same engine,
// and `unloads` counts each release. They must outlive the engine that gets this loader.
MbrolaLoader FakeLoader(bool* loaded, int* unloads) {
  return {[loaded](MbrolaLibrary& library, const MbrolaSearch&) {
            if (!*loaded) return false;
            library.handle = &library;
            library.init_MBR = FakeInit;
            library.write_MBR = FakeWrite;
            library.flush_MBR = FakeFlush;
            library.read_MBR = FakeRead;
            library.close_MBR = FakeClose;
            library.reset_MBR = FakeReset;
            library.lastError_MBR = FakeLastError;
            library.setNoError_MBR = FakeSetNoError;
            return true;
          },
          [unloads](MbrolaLibrary& library) {
            // Clearing the whole table drops every entry point, so nothing can be called through
            // it after an unload.
            ++*unloads;
            library = MbrolaLibrary{};
          }};
}

class RecordingAudio : public QuivaAudio {
 public:
  void PlayWaveImage(const uint8_t* image, size_t size) override {
    uint32_t declared = 0;
    // The image is a 44-byte WAV header followed by the samples, and bytes 40 to 43 hold the
    // length of the data. The header must agree with the size passed; `pieces` keeps the data
    // length without the header.
    std::memcpy(&declared, image + 40, 4);
    EXPECT_EQ(declared + 44, size);
    EXPECT_EQ(std::memcmp(image, "RIFF", 4), 0);
    pieces.push_back(size - 44);
    lastImage.assign(image, image + size);
  }
  void StopSound() override { events.push_back("stop"); }
  bool SoundPlaying() override { return playing; }
  std::vector<std::string> events;
  std::vector<size_t> pieces;
  std::vector<uint8_t> lastImage;
  bool playing = true;
};

class EngineTest : public ::testing::Test {
 protected:
  // Writes a tiny language: A and B become phonemes of 100 ms, a pause lasts 10 ms, and R becomes
  // a phoneme named ERR, which makes FakeWrite set its error. Tests can then work out the expected
  // lines and sample counts by hand.
  EngineTest() : registry(dir.File("sys")) {
    fake = &synth;
    rules = dir.Write("t.nrl", Cp("(A)=a|\n(B)=¨b|\n(E)=e|\n(R)=ERR|\n"));
    stressWords = dir.Write("t.ton", Cp("[ÁTONAS]\n[TÔNICAS]\n"));
    exceptions = dir.Write("t.exc", "");
    abbreviations = dir.Write("t.abr", "");
    prosody = dir.Write("t.pro", Cp("[DURAÇÃO]\na=100\nb=100\n__=10\n[CHAVES]\n[PROSÓDIA]\n"));
    diphones = dir.Write("t.dfn", test::FullDiphoneList());
  }
  ~EngineTest() override {
    // Closing calls FakeClose, which goes through `fake`, so the pointer may be cleared only
    // afterwards.
    engine.QuivaClose();
    fake = nullptr;
  }
  // The stress word list is not an argument: the engine finds t.ton beside the rules file t.nrl,
  // so the two must keep the same folder and base name.
  bool Open(QuivaEngine& engine) {
    return engine.QuivaOpen("", rules, exceptions, abbreviations, prosody, diphones);
  }
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const auto& call : synth.calls)
      if (call.starts_with("write:")) writes.push_back(call.substr(6));
    return writes;
  }

  test::TempFolder dir;
  FakeSynth synth;
  RegistryStore registry;
  RecordingAudio audio;
  bool loaded = true;
  int unloads = 0;
  std::vector<std::string> messages;
  // Declared after the audio output, registry, flags and messages it refers to: members are
  // destroyed in reverse order, so the engine goes before them.
  QuivaEngine engine{&audio, FakeLoader(&loaded, &unloads), registry,
                     [this](std::string_view text) { messages.push_back(std::string(text)); }};
  std::string rules, stressWords, exceptions, abbreviations, prosody, diphones;
};

TEST_F(EngineTest, OpenAndItsFailures) {
  ASSERT_TRUE(Open(engine));
  // With no database named, br4 is used. The no-error setting is made after the initialisation.
  EXPECT_EQ(synth.calls, (std::vector<std::string>{"init:br4", "noerror:1"}));
  engine.QuivaClose();
  EXPECT_EQ(synth.calls.back(), "close");
  EXPECT_EQ(unloads, 1);

  loaded = false;
  EXPECT_FALSE(Open(engine));
  EXPECT_EQ(engine.LastErrorText(), "");
  loaded = true;
  synth.initResult = -40;
  EXPECT_FALSE(Open(engine));
  // The second unload belongs to the failed initialisation, which must release the library it had
  // loaded. The open whose loader returned false had nothing to release and adds none.
  EXPECT_EQ(unloads, 2);
  synth.initResult = 0;

  struct Case {
    std::string* file;
    const char* error;
  };
  const Case cases[] = {
      {&rules, "Erro na base de dados de português"},
      {&exceptions, "Erro na base de dados de português"},
      {&abbreviations, "Erro no arquivo de abreviaturas"},
      {&prosody, "Erro no arquivo de prosódia"},
      {&diphones, "Erro no arquivo de prosódia"},
  };
  // One file at a time is pointed at a missing path and then restored, so each error text can come
  // from that file alone.
  for (const Case& c : cases) {
    const std::string saved = *c.file;
    *c.file = dir.File("missing");
    EXPECT_FALSE(Open(engine));
    EXPECT_EQ(engine.LastErrorText(), Cp(c.error));
    *c.file = saved;
    engine.QuivaClose();
  }
  // The callback is used once in the whole test. The other failed opens are told through their
  // return value and LastErrorText.
  EXPECT_EQ(messages, std::vector<std::string>{Cp("Configuração da prosódia não foi achada")});
}

// The stress word list beside the rules file is a language file as the
// others: missing, or without its two sections, the start fails.
TEST_F(EngineTest, TheStressWordListIsNeeded) {
  // In order: no file, an empty one, one without the second section, an entry of two words, and a
  // word before the first heading. \xC1 and \xD4 are the accented capitals in the Windows code
  // page.
  for (const char* contents : {static_cast<const char*>(nullptr), "", "[\xC1TONAS]\nPOR\n",
                               "[\xC1TONAS]\nPOR QUE\n[T\xD4NICAS]\n", "EU\n[\xC1TONAS]\n[T\xD4NICAS]\n"}) {
    std::remove(stressWords.c_str());
    if (contents) dir.Write("t.ton", contents);
    EXPECT_FALSE(Open(engine)) << (contents ? contents : "missing");
    EXPECT_EQ(engine.LastErrorText(), Cp("Erro na base de dados de português"));
    engine.QuivaClose();
  }
  // Comments, blank lines and a section without words are all accepted, so the failures above come
  // from their own contents.
  dir.Write("t.ton", "; comment\n[\xC1TONAS]\n\n[T\xD4NICAS]\nEU\n");
  EXPECT_TRUE(Open(engine));
}

// A FIFO in place of a language file fails the start as a missing one does,
// at once, and is said on standard error; so is the synthesiser's own
// reason for refusing its database.
TEST_F(EngineTest, SpecialFilesAreSkippedWithAMessage) {
  int n = 0;
  for (std::string* file : {&rules, &exceptions, &abbreviations, &prosody, &diphones}) {
    // Each its own FIFO: a message is said once per file.
    const std::string fifo = dir.File("fifo" + std::to_string(++n));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. An
    // engine that opened it without checking its type would hang the test instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string saved = *file;
    *file = fifo;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Open(engine));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(fifo + ": skipped, not a regular file"),
              std::string::npos);
    EXPECT_NE(engine.LastErrorText(), "");
    *file = saved;
    engine.QuivaClose();
  }
  // With the real paths back the same engine opens again, so the skipped files leave no lasting
  // failure.
  ASSERT_TRUE(Open(engine));
  engine.QuivaClose();

  synth.initResult = -40;
  MbrolaLoader loader = FakeLoader(&loaded, &unloads);
  // Wraps the fake loader to add the error text function, which FakeLoader leaves unset. The
  // fixture's engine got its loader when it was built, so this needs an engine of its own.
  // `loader` is captured by reference and must outlive it.
  MbrolaLoader withErrorText{[&loader](MbrolaLibrary& library, const MbrolaSearch& search) {
                               if (!loader.load(library, search)) return false;
                               library.lastErrorStr_MBR = [](char* buffer, int length) {
                                 return std::snprintf(buffer, size_t(length), "%s",
                                                      "cannot read database br4: not a regular file");
                               };
                               return true;
                             },
                             loader.unload};
  QuivaEngine refused{&audio, withErrorText, registry, {}};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(refused.QuivaOpen("", rules, exceptions, abbreviations, prosody, diphones));
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "Quiva: cannot read database br4: not a regular file"),
            std::string::npos);
}

TEST_F(EngineTest, LinesAreWrittenThenFlushed) {
  ASSERT_TRUE(Open(engine));
  synth.calls.clear();
  // Text of blanks alone succeeds without touching the synthesiser, not even for a reset.
  EXPECT_TRUE(engine.QuivaSynthesize(" \t\r\n"));
  EXPECT_TRUE(synth.calls.empty());
  EXPECT_TRUE(engine.QuivaSynthesize("ab"));
  EXPECT_EQ(synth.calls.front(), "reset");
  // The boundary's empty end line is skipped; the empty last line is not
  // there, the final pause is the last line and is flushed.
  EXPECT_EQ(Writes(), (std::vector<std::string>{";\r\n", "_ 10\r\n", ";ab\r\n", "a 100\r\n",
                                                "b 100\r\n", "_ 10\r\n"}));
  EXPECT_EQ(synth.calls.back(), "flush");
}

TEST_F(EngineTest, SamplesBecomePiecesOfAtMostOneSecond) {
  ASSERT_TRUE(Open(engine));
  // "ab" (unstressed) makes 10 + 100 + 100 + 10 ms = 3 520 samples: one piece at the end.
  engine.QuivaSynthesize("ab");
  EXPECT_EQ(audio.pieces, (std::vector<size_t>{7040}));
  // A long text: a piece is handed over before the collected bytes reach
  // 16 000; no piece is longer than 32 000 bytes.
  audio.pieces.clear();
  // At 100 ms each, the forty phonemes make 64 000 samples or 128 000 bytes, so even pieces of the
  // full 32 000 bytes would number four.
  engine.QuivaSynthesize("ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab ab");
  size_t total = 0;
  for (size_t i = 0; i < audio.pieces.size(); ++i) {
    EXPECT_LE(audio.pieces[i], QuivaEngine::kSampleAreaSize);
    if (i + 1 < audio.pieces.size()) {
      EXPECT_GT(audio.pieces[i], 0u);
    }
    total += audio.pieces[i];
  }
  EXPECT_GT(audio.pieces.size(), 3u);
  // Samples take two bytes, so an odd total would mean that one had been cut in half.
  EXPECT_EQ(total % 2, 0u);
  // A short final piece is padded with zero bytes to 256.
  audio.pieces.clear();
  // At a length ratio of 0.01 the 100 ms of "b" shrink to about 1 ms, some 16 samples or 32 bytes,
  // well under the 256 that a piece must have.
  engine.QuivaSetRates(1.0, 0.01);
  engine.QuivaSynthesize("b");
  ASSERT_EQ(audio.pieces.size(), 1u);
  EXPECT_EQ(audio.pieces[0], 256u);
  // A sample of 1000 is 0x03E8 and ends in the byte 3, so a last byte of zero can come only from
  // the padding.
  EXPECT_EQ(audio.lastImage.back(), 0);
}

TEST_F(EngineTest, ErrorsResetAndGoOn) {
  ASSERT_TRUE(Open(engine));
  synth.calls.clear();
  // The failed line makes the result false, but the text is still sent to its end.
  EXPECT_FALSE(engine.QuivaSynthesize("rab"));
  const auto writes = Writes();
  EXPECT_EQ(writes.back(), "_ 10\r\n");  // later lines are still sent
  const auto err = std::find(synth.calls.begin(), synth.calls.end(), "write:ERR 100\r\n");
  ASSERT_NE(err, synth.calls.end());
  // The reset comes directly after the failed line, before the next one is written.
  EXPECT_EQ(*(err + 1), "reset");
  // A read that fails with an error resets too.
  synth.readFailures = 1;
  EXPECT_FALSE(engine.QuivaSynthesize("ab"));
  // The fake fails one read and then works again, so this success shows that the earlier error was
  // cleared.
  EXPECT_TRUE(engine.QuivaSynthesize("ab"));
}

TEST_F(EngineTest, OutputFile) {
  const std::string wav = dir.File("out.wav");
  // Set before the open, since opening is what fails when the file cannot be created, as the end
  // of this test shows.
  engine.QuivaSetOutputFile(wav);
  ASSERT_TRUE(Open(engine));
  EXPECT_TRUE(engine.WriteToFile());
  EXPECT_TRUE(engine.QuivaSynthesize("ab"));
  // The audio fake says that it is playing, so this false comes from the engine, which leaves the
  // audio output out of it while writing to a file. The cancel likewise sends no stop.
  EXPECT_FALSE(engine.QuivaPlaying());
  engine.QuivaCancel();
  EXPECT_TRUE(audio.pieces.empty());
  EXPECT_TRUE(audio.events.empty());
  engine.QuivaClose();
  std::ifstream in(wav, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 44u + 7040u);
  uint32_t riff = 0, data = 0, rate = 0;
  std::memcpy(&riff, &bytes[4], 4);
  std::memcpy(&data, &bytes[40], 4);
  std::memcpy(&rate, &bytes[24], 4);
  // The RIFF size leaves out its own first 8 bytes, the data size the whole 44-byte header: 7076
  // and 7040 here.
  EXPECT_EQ(riff, bytes.size() - 8);
  EXPECT_EQ(data, bytes.size() - 44);
  EXPECT_EQ(rate, 16000u);
  EXPECT_EQ(bytes[32], 2);   // block alignment
  EXPECT_EQ(bytes[34], 16);  // bits per sample

  engine.QuivaSetOutputFile(dir.File("no/such/folder/out.wav"));
  EXPECT_FALSE(Open(engine));
  engine.QuivaClose();
}

TEST_F(EngineTest, PlayingAndCancelGoToTheAudioOutput) {
  ASSERT_TRUE(Open(engine));
  EXPECT_TRUE(engine.QuivaPlaying());
  engine.QuivaCancel();
  EXPECT_EQ(audio.events, (std::vector<std::string>{"stop"}));
}

TEST(QuivaRatesTest, SpeedAndPitch) {
  EXPECT_DOUBLE_EQ(DurationRatioOf(0), 0.8);
  EXPECT_DOUBLE_EQ(DurationRatioOf(3), 0.6);
  EXPECT_NEAR(DurationRatioOf(10), 0.13333, 1e-5);
  EXPECT_DOUBLE_EQ(PitchRatioOf(0), 1.0);
  EXPECT_DOUBLE_EQ(PitchRatioOf(11), 2.0);
  EXPECT_NEAR(PitchRatioOf(-5), 0.54545, 1e-5);
  // Outside the documented ranges the nearer end: never a pitch of 0 Hz or
  // a length of 0 or less.
  EXPECT_DOUBLE_EQ(PitchRatioOf(-11), PitchRatioOf(kLowestPitch));
  EXPECT_DOUBLE_EQ(PitchRatioOf(INT32_MIN), PitchRatioOf(kLowestPitch));
  // 200 * 0.68 is 136, so the lowest ratio must stay above about 0.36. On the line above, -7
  // passes with 4/11 and -8 would not.
  EXPECT_GT(PitchRatioOf(kLowestPitch) * 200 * 0.68, 49.0);
  EXPECT_DOUBLE_EQ(PitchRatioOf(INT32_MAX), 2.0);
  EXPECT_DOUBLE_EQ(DurationRatioOf(12), DurationRatioOf(10));
  EXPECT_DOUBLE_EQ(DurationRatioOf(INT32_MAX), DurationRatioOf(10));
  EXPECT_DOUBLE_EQ(DurationRatioOf(INT32_MIN), DurationRatioOf(-10));
  EXPECT_GT(DurationRatioOf(10), 0.1);
}

class SettingsTest : public ::testing::Test {
 protected:
  QuivaSettings Load() {
    // Built anew on each call, so files a test adds between two loads are seen.
    const RegistryStore registry(dir.File("sys"), dir.File("mbrola") + "/");
    return LoadQuivaSettings(
        [this](std::string_view section, std::string_view key) {
          EXPECT_EQ(section, "QUIVATTS");
          auto found = values.find(std::string(key));
          // A key that is not configured reads as an empty string, which the settings answer with
          // their default.
          return found == values.end() ? std::string() : found->second;
        },
        registry, "/data/");
  }
  test::TempFolder dir;
  std::map<std::string, std::string> values;
};

TEST_F(SettingsTest, DefaultsAndConfiguredValues) {
  QuivaSettings settings = Load();
  EXPECT_EQ(settings.database, "br4");
  EXPECT_EQ(settings.folder, "/data/quiva/");
  EXPECT_EQ(settings.rulesFile, "/data/quiva/portug.nrl");
  EXPECT_EQ(settings.diphonesFile, "/data/quiva/portug.dfn");
  // Backslashes in DIR become slashes and a closing slash is added. BASE replaces "portug" in the
  // file names, while MBROLA_DB and BIBLIOTECA are taken as written.
  values = {{"DIR", "c:\\voz"}, {"BASE", "outra"}, {"MBROLA_DB", "/x/br4"}, {"BIBLIOTECA", "lib.so"}};
  settings = Load();
  EXPECT_EQ(settings.folder, "c:/voz/");
  EXPECT_EQ(settings.prosodyFile, "c:/voz/outra.pro");
  EXPECT_EQ(settings.database, "/x/br4");
  EXPECT_EQ(settings.library, "lib.so");
}

TEST_F(SettingsTest, TheRegistryVoiceFolderOnlyWhenItHoldsTheLanguageFiles) {
  std::filesystem::create_directories(dir.File("mbrola/br4"));
  dir.Write("mbrola/br4/br4", "voice");
  const RegistryStore registry(dir.File("sys"), dir.File("mbrola") + "/");
  // There is no registry file in this test: the answer comes from the voice found in the mbrola
  // folder, and BR4 matches br4 whatever the case.
  const std::string key = "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\";
  EXPECT_EQ(registry.ReadRegistryString(RegistryRoot::LocalMachine, key),
            dir.File("mbrola/br4/br4"));
  EXPECT_EQ(Load().folder, "/data/quiva/");  // an installed voice has no language files
  // An empty rules file is enough for the voice folder to be chosen.
  dir.Write("mbrola/br4/portug.nrl", "");
  EXPECT_EQ(Load().folder, dir.File("mbrola/br4/"));
}

TEST_F(SettingsTest, RegistryFile) {
  std::filesystem::create_directories(dir.File("sys"));
  dir.Write("sys/REGISTRY.INI",
           "[SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\n@=C:\\Mbrola\\br4\\br4\nVersion=3\n"
           "[software\\other]\nempty=\n");
  const RegistryStore registry(dir.File("sys"), dir.File("mbrola") + "/");
  // A path ending in a backslash reads the key's default value, the "@" line; otherwise the last
  // part names the value. Section names match in any case.
  const auto read = [&](const char* path) {
    return registry.ReadRegistryString(RegistryRoot::LocalMachine, path);
  };
  EXPECT_EQ(read("SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\"), "C:\\Mbrola\\br4\\br4");
  EXPECT_EQ(read("SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\Version"), "3");
  EXPECT_EQ(read("SOFTWARE\\OTHER\\empty"), "");
  // A missing value gives nullopt, while one present but empty gives an empty string, so callers
  // can tell them apart.
  EXPECT_EQ(read("SOFTWARE\\OTHER\\missing"), std::nullopt);
  EXPECT_EQ(read("no separator"), std::nullopt);
  // A ".." in the path finds nothing, so a key cannot lead out of the voices' folder.
  EXPECT_EQ(read("SOFTWARE\\TCTS\\Mbrola\\databases\\..\\"), std::nullopt);
  // The folder is the value less its last three characters; that folder
  // does not hold our files here, so the data root's stands in.
  EXPECT_EQ(Load().folder, "/data/quiva/");
}

}  // namespace
}  // namespace zb::quiva
