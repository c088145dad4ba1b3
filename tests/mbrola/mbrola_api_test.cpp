// The C entry points of our library and of the bridge, loaded as the engine
// loads them. The bridge runs zembra-mbrola standing in for `mbrola` on PATH.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quiva/mbrola_binding.h"
#include "tests/support/synthetic_voice.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The C entry points take char*, not const char*, so the text is copied into one static string
// whose buffer can be handed out. The pointer is good only until the next call to Text, so a
// caller must not hold two results at once.
char* Text(const std::string& text) {
  static std::string keep;
  keep = text;
  return keep.data();
}

// Writes the lines one by one as the engine does, reading after each.
std::vector<short> Speak(MbrolaLibrary& mbrola, const std::vector<std::string>& lines, int* errors = nullptr) {
  // Samples are gathered from every read, so the result is the whole utterance whatever the sizes
  // of the pieces.
  std::vector<short> out;
  short buffer[16000];
  auto drain = [&] {
    // Stops at 0, when nothing is ready yet, and at a negative count, which is an error. Nothing
    // tells the two apart here, so a test that expects a failure has to ask lastError_MBR
    // afterwards.
    for (int n; (n = mbrola.read_MBR(buffer, 16000)) > 0;) out.insert(out.end(), buffer, buffer + n);
  };
  for (const std::string& line : lines) {
    mbrola.write_MBR(Text(line + "\r\n"));
    // Counts lines after which an error stands, not separate errors: one that is never reset is
    // counted again for each later line.
    if (errors != nullptr && mbrola.lastError_MBR() != 0) ++*errors;
    drain();
  }
  // The flush ends the text, so the second drain picks up the sound that was still waiting for a
  // following phone.
  mbrola.flush_MBR();
  drain();
  return out;
}

// Phones with no, one and two pitch points between silences, 720 ms in all. "a 120 0 150 50 170"
// lasts 120 ms, with 150 Hz at its start and 170 Hz half-way.
const std::vector<std::string> kLines = {"_ 50", "a 120 0 150 50 170", "s 80", "a 90 50 200",
                                         "i 110 20 180 80 120", "_ 40", "a 70 50 140", "i 60", "_ 100"};

// Gives each test its own folder with a fresh synthetic database, plus helpers that load the
// library or the bridge. Tests may damage or copy the files freely, since nothing is shared
// between them.
class MbrolaApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.path() / "mbrola_api";
    database_ = zb::mbrola::testing::WriteSyntheticDatabase(folder_.string(), "voz");
  }
  // The paths given here only steer which library the binding picks. The voice that speaks is the
  // one passed to init_MBR later, and the bridge tests pass a different file there.
  bool Load(MbrolaLibrary& library, const std::string& databasePath, const std::string& programPath = "") {
    MbrolaSearch search;
    search.libraryFolder = ZB_MBROLA_LIBRARY_DIR;
    search.databasePath = databasePath;
    search.programPath = programPath;
    return LoadMbrola(library, search);
  }
  // A folder holding `mbrola`: a link to zembra-mbrola or a shell script.
  std::string ProgramFolder(const std::string& script = "") {
    const fs::path bin = folder_ / "bin";
    fs::create_directories(bin);
    // Creating the link throws if `mbrola` already exists, so a test that calls this more than
    // once has to remove the bin folder in between.
    if (script.empty()) {
      fs::create_symlink(ZB_MBROLA_PROGRAM, bin / "mbrola");
    } else {
      std::ofstream(bin / "mbrola") << "#!/bin/sh\n" << script << "\n";
      // Without the execute permission the script could not be started as a program.
      fs::permissions(bin / "mbrola", fs::perms::owner_all);
    }
    return bin.string();
  }
  zb::test::TempFolder temp_;
  fs::path folder_;
  std::string database_;
};

TEST_F(MbrolaApiTest, DamagedOrMissingDatabaseFailsInit) {
  MbrolaLibrary mbrola;
  ASSERT_TRUE(Load(mbrola, "br4"));
  short buffer[10];
  EXPECT_LT(mbrola.read_MBR(buffer, 10), 0) << "nothing to read from before init";

  const std::string truncated = (folder_ / "truncated").string();
  fs::copy_file(database_, truncated);
  // Only the tail is cut, so the header is intact and the damage shows in the file's length alone.
  fs::resize_file(truncated, fs::file_size(truncated) - 100);
  EXPECT_LT(mbrola.init_MBR(Text(truncated)), 0);
  EXPECT_EQ(mbrola.lastError_MBR(), -40);
  EXPECT_LT(mbrola.init_MBR(Text("no-such-voice")), 0);
  char text[200];
  EXPECT_GT(mbrola.lastErrorStr_MBR(text, sizeof(text)), 0);
  UnloadMbrola(mbrola);
}

TEST_F(MbrolaApiTest, ABareNameFindsOurVoiceFolder) {
  setenv("ZEMBRA_MBROLA_VOICES", folder_.string().c_str(), 1);
  fs::create_directories(folder_ / "minha");
  // The voice file lies in a folder of its own name, so "minha" resolves to minha/minha below the
  // folder in the variable.
  fs::copy_file(database_, folder_ / "minha" / "minha");
  MbrolaLibrary mbrola;
  ASSERT_TRUE(Load(mbrola, "minha"));
  EXPECT_EQ(mbrola.init_MBR(Text("minha")), 0);
  // An installed MBROLA voice we cannot read is replaced by ours of its name.
  fs::create_directories(folder_ / "installed");
  std::ofstream((folder_ / "installed" / "minha").string()) << "MBROLA voice of another make";
  EXPECT_EQ(mbrola.init_MBR(Text((folder_ / "installed" / "minha").string())), 0);
  // 100 ms at 16 samples a millisecond gives 1600, which shows that the replacement voice really
  // speaks.
  EXPECT_EQ(Speak(mbrola, {"a 100 50 150"}).size(), 1600u);
  mbrola.close_MBR();
  UnloadMbrola(mbrola);
  unsetenv("ZEMBRA_MBROLA_VOICES");
}

TEST_F(MbrolaApiTest, ErrorsAreStickyUntilResetAndNoErrorSilencesMissingDiphones) {
  MbrolaLibrary mbrola;
  ASSERT_TRUE(Load(mbrola, database_));
  ASSERT_EQ(mbrola.init_MBR(Text(database_)), 0);
  int errors = 0;
  // The synthetic database has no s-i diphone. The first line passes, and the error comes with the
  // second, once the pair is known: hence one error, not two.
  Speak(mbrola, {"s 100 50 150", "i 100 50 150"}, &errors);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(mbrola.lastError_MBR(), -63);
  mbrola.reset_MBR();
  EXPECT_EQ(mbrola.lastError_MBR(), 0);

  mbrola.setNoError_MBR(1);
  errors = 0;
  // The missing diphone no longer costs any sound: two phones of 100 ms still give 2 x 1600
  // samples.
  EXPECT_EQ(Speak(mbrola, {"s 100 50 150", "i 100 50 150"}, &errors).size(), 3200u);
  EXPECT_EQ(errors, 0);
  // A pitch position without its frequency is a malformed line, and setNoError_MBR does not
  // silence that kind of error.
  mbrola.write_MBR(Text("a 100 50\r\n"));
  EXPECT_EQ(mbrola.lastError_MBR(), -3);
  mbrola.resetError_MBR();
  EXPECT_EQ(mbrola.lastError_MBR(), 0);

  // Codings of readtype_MBR: one byte per sample.
  mbrola.reset_MBR();
  mbrola.write_MBR(Text("a 100 50 150\r\n"));
  mbrola.flush_MBR();
  unsigned char bytes[4000];
  EXPECT_EQ(mbrola.readtype_MBR(bytes, 4000, kMbrolaUlaw), 1600);
  mbrola.close_MBR();
  UnloadMbrola(mbrola);
}

TEST_F(MbrolaApiTest, BridgeGivesTheSamplesOfOurLibrary) {
  MbrolaLibrary own;
  ASSERT_TRUE(Load(own, database_));
  ASSERT_EQ(own.init_MBR(Text(database_)), 0);
  // Both sides get the same setting, so that a difference in samples can only come from the
  // bridge.
  own.setNoError_MBR(1);
  const std::vector<short> expected = Speak(own, kLines);

  // The bridge starts `mbrola` from PATH; our program stands in for it.
  const std::string bin = ProgramFolder();
  const std::string originalPath = getenv("PATH");
  // The environment belongs to the whole test process, so the old PATH is put back at the end.
  setenv("PATH", (bin + ":" + originalPath).c_str(), 1);
  const std::string installed = (folder_ / "installed").string();
  fs::copy_file(database_, installed);
  // Opening for both input and output keeps the content, so only the first six bytes are
  // overwritten.
  std::ofstream(installed, std::ios::in | std::ios::out) << "MBROLA";  // looks installed to the binding
  MbrolaLibrary bridge;
  ASSERT_TRUE(Load(bridge, installed, bin));
  // The bridge was chosen by the altered copy, but the child must read a valid database, so init
  // gets the intact one.
  ASSERT_EQ(bridge.init_MBR(Text(database_)), 0);
  bridge.setNoError_MBR(1);
  EXPECT_EQ(Speak(bridge, kLines), expected);
  // A second text after a reset: the idle child is kept and still in step.
  bridge.reset_MBR();
  EXPECT_EQ(Speak(bridge, kLines), expected);
  bridge.close_MBR();
  own.close_MBR();
  setenv("PATH", originalPath.c_str(), 1);
  UnloadMbrola(bridge);
  UnloadMbrola(own);
}

TEST_F(MbrolaApiTest, BridgeReportsAChildThatStallsOrDies) {
  // The limit is 300 ms while the scripts sleep for 30 s, so a stall is noticed long before the
  // child would end by itself.
  setenv("ZEMBRA_MBROLA_STALL_MS", "300", 1);
  const std::string originalPath = getenv("PATH");
  const std::string installed = (folder_ / "installed").string();
  std::ofstream(installed) << "MBROLA voice";
  struct Case {
    const char* script;
    const char* what;
  };
  // The three children fail at different points: before any output, after taking one line of
  // input, and after 20 bytes that look like the start of a WAV file. With exec, sleep takes the
  // place of the shell instead of running as its child.
  const Case cases[] = {
      {"exec sleep 30", "stalls"},
      {"read line; exit 3", "dies"},
      {"printf 'RIFF....WAVEdata....'; exec sleep 30", "stalls after a header"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_ / "bin");
    const std::string bin = ProgramFolder(c.script);
    setenv("PATH", (bin + ":" + originalPath).c_str(), 1);
    MbrolaLibrary bridge;
    ASSERT_TRUE(Load(bridge, installed, bin)) << c.what;
    ASSERT_EQ(bridge.init_MBR(Text(database_)), 0) << c.what;
    // The samples are ignored. What counts is that the call returns at all and leaves an error
    // behind.
    Speak(bridge, {"a 100 50 150", "i 100 50 150"});
    EXPECT_NE(bridge.lastError_MBR(), 0) << c.what;
    // A reset must make the bridge usable again even though its child has failed.
    bridge.reset_MBR();
    EXPECT_EQ(bridge.lastError_MBR(), 0) << c.what;
    bridge.close_MBR();
    UnloadMbrola(bridge);
  }
  setenv("PATH", originalPath.c_str(), 1);
  unsetenv("ZEMBRA_MBROLA_STALL_MS");
}

}  // namespace
