// The binding against the real libraries: our synthesiser, the same library
// built without appendf0_Phone, and the bridge when a `mbrola` program is on
// the search path.
#include "quiva/mbrola_binding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/synthetic_voice.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// No configured library is named, so the search goes to the build's library folder. Tests change
// single fields of the result to steer the choice.
MbrolaSearch OwnLibrary() {
  MbrolaSearch search;
  search.libraryFolder = ZB_MBROLA_LIBRARY_DIR;
  search.databasePath = "br4";
  return search;
}

std::string Version(MbrolaLibrary& library) {
  char text[100] = {};
  library.getVersion_MBR(text, sizeof(text));
  return text;
}

TEST(MbrolaBindingTest, LoadsOurLibraryWithEveryEntryPoint) {
  MbrolaLibrary library;
  ASSERT_TRUE(LoadMbrola(library, OwnLibrary()));
  EXPECT_TRUE(library.Loaded());
  EXPECT_NE(library.init_MBR, nullptr);
  EXPECT_NE(library.appendf0_Phone, nullptr);
  EXPECT_NE(library.resetError_MBR, nullptr);
  UnloadMbrola(library);
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(library.read_MBR, nullptr);
}

// OwnLibrary still names a folder with a complete library, yet loading fails: a configured library
// that is unusable or absent is not replaced by the one in the folder.
TEST(MbrolaBindingTest, RejectsALibraryMissingAnEntryPoint) {
  MbrolaSearch search = OwnLibrary();
  search.configuredLibrary = ZB_MBROLA_INCOMPLETE_LIBRARY;
  MbrolaLibrary library;
  EXPECT_FALSE(LoadMbrola(library, search));
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(library.init_MBR, nullptr) << "no slot survives a rejected library";
  search.configuredLibrary = "/nonexistent/libmbrola.so";
  EXPECT_FALSE(LoadMbrola(library, search));
}

// A library path that is not a regular file is refused before it is opened:
// a FIFO would otherwise hold the start in open() until someone writes to it.
TEST(MbrolaBindingTest, RefusesALibraryThatIsNotARegularFile) {
  const zb::test::TempFolder temp;
  const std::string fifo = temp.File("libfifo.so");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, temp.File("")}) {
    MbrolaSearch search = OwnLibrary();
    search.configuredLibrary = path;
    MbrolaLibrary library;
    std::atomic<bool> done{false};
    bool loaded = true;
    std::thread load([&] {
      loaded = LoadMbrola(library, search);
      done = true;
    });
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
      ADD_FAILURE() << "loading " << path << " hung";
      close(open(fifo.c_str(), O_WRONLY));  // lets the stuck open() go on
    }
    load.join();
    EXPECT_FALSE(loaded) << path;
    EXPECT_FALSE(library.Loaded()) << path;
  }
}

// The second round shows that closing and unloading leave nothing behind that stops the same
// struct from being loaded and initialised again.
TEST(MbrolaBindingTest, LoadCloseAndLoadAgain) {
  const zb::test::TempFolder temp;
  const std::string folder = temp.File("binding_reload");
  const std::string database = zb::mbrola::testing::WriteSyntheticDatabase(folder, "voz");
  MbrolaLibrary library;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(LoadMbrola(library, OwnLibrary())) << round;
    ASSERT_EQ(library.init_MBR(const_cast<char*>(database.c_str())), 0) << round;
    library.write_MBR(const_cast<char*>("a 100 50 150\r\n"));
    // A phone is joined to the one after it, so the end of the text must be marked before this
    // lone phone can be read in full.
    library.flush_MBR();
    short buffer[4000];
    // 100 ms at 16000 samples a second is 1600, fewer than the 4000 asked for.
    EXPECT_EQ(library.read_MBR(buffer, 4000), 1600) << round;
    library.close_MBR();
    UnloadMbrola(library);
    EXPECT_FALSE(library.Loaded());
  }
}

// A library the configuration names runs in our helper process: this
// process never loads it, and its calls come back as from the library.
TEST(MbrolaBindingTest, ANamedLibraryRunsInAHelperProcessAndSpeaksAsItself) {
  const zb::test::TempFolder temp;
  const std::string mark = temp.File("loaded");
  ::setenv("ZB_STUB_MBROLA_MARK", mark.c_str(), 1);
  MbrolaSearch search = OwnLibrary();
  search.configuredLibrary = ZB_STUB_MBROLA_LIBRARY;
  MbrolaLibrary library;
  ASSERT_TRUE(LoadMbrola(library, search));
  ::unsetenv("ZB_STUB_MBROLA_MARK");
  EXPECT_NE(Version(library).find("helper process"), std::string::npos) << Version(library);
  const std::string loaded = zb::test::ReadFileText(mark);
  EXPECT_NE(loaded, "");
  EXPECT_EQ(loaded.find("process " + std::to_string(::getpid()) + "\n"), std::string::npos);

  // Our own synthesiser, named as the library, through the helper.
  search.configuredLibrary = std::string(ZB_MBROLA_LIBRARY_DIR) + "/libzembra-mbrola.so";
  const std::string database = zb::mbrola::testing::WriteSyntheticDatabase(temp.File("voice"), "voz");
  ASSERT_TRUE(LoadMbrola(library, search));
  ASSERT_EQ(library.init_MBR(const_cast<char*>(database.c_str())), 0);
  library.write_MBR(const_cast<char*>("a 100 50 150\r\n"));
  EXPECT_EQ(library.lastError_MBR(), 0);
  library.flush_MBR();
  short buffer[4000];
  EXPECT_EQ(library.read_MBR(buffer, 4000), 1600);
  EXPECT_EQ(library.read_MBR(buffer, 4000), 0);
  EXPECT_EQ(library.zembra_failures_MBR(), 0);
  library.close_MBR();
  UnloadMbrola(library);
}

// A library that crashes, hangs or sends samples without end costs one
// call: it reports an error, the failure is counted, and the next reset
// starts a new helper.
TEST(MbrolaBindingTest, ANamedLibraryThatCrashesHangsOrNeverEndsIsEndedAndCounted) {
  MbrolaSearch search = OwnLibrary();
  search.configuredLibrary = ZB_STUB_MBROLA_LIBRARY;
  for (const char* mode : {"crash", "hang", "endless"}) {
    SCOPED_TRACE(mode);
    ::setenv("ZB_STUB_MBROLA", mode, 1);
    MbrolaLibrary library;
    ASSERT_TRUE(LoadMbrola(library, search));
    ASSERT_EQ(library.init_MBR(const_cast<char*>("br4")), 0);
    library.reset_MBR();
    library.write_MBR(const_cast<char*>("a 100 50 150\r\n"));
    library.flush_MBR();
    short buffer[16000];
    int n = 0;
    for (int reads = 0; reads < 100 && (n = library.read_MBR(buffer, 16000)) > 0; ++reads) {
    }
    EXPECT_LT(n, 0);
    EXPECT_NE(library.lastError_MBR(), 0);
    EXPECT_EQ(library.zembra_failures_MBR(), 1);
    EXPECT_EQ(library.reset_MBR(), 1);
    EXPECT_EQ(library.lastError_MBR(), 0);
    library.close_MBR();
    UnloadMbrola(library);
  }
  ::unsetenv("ZB_STUB_MBROLA");
}

// The choice rests on two things: how the voice file begins, and whether programPath leads to an
// mbrola program.
TEST(MbrolaBindingTest, InstalledVoiceGoesToTheBridgeOnlyWithAnMbrolaProgram) {
  const zb::test::TempFolder temp;
  const fs::path folder = temp.path() / "binding_bridge";
  fs::create_directories(folder / "bin");
  const fs::path voice = folder / "br4";
  std::ofstream(voice) << "MBROLA voice stand-in";
  const fs::path program = folder / "bin" / "mbrola";
  std::ofstream(program) << "#!/bin/sh\nexit 1\n";
  // The owner needs the execute permission for the script to count as a program.
  fs::permissions(program, fs::perms::owner_all);

  MbrolaSearch search = OwnLibrary();
  search.databasePath = voice;
  search.programPath = (folder / "bin").string();
  MbrolaLibrary library;
  ASSERT_TRUE(LoadMbrola(library, search));
  EXPECT_NE(Version(library).find("bridge"), std::string::npos) << Version(library);

  // This folder is never created, so no program is found. The library is loaded again without an
  // unload, and the new choice must replace the old.
  search.programPath = (folder / "empty").string();
  ASSERT_TRUE(LoadMbrola(library, search));
  EXPECT_EQ(Version(library).find("bridge"), std::string::npos) << Version(library);

  // One of our own databases is read by our library even with a program.
  search.programPath = (folder / "bin").string();
  search.databasePath = zb::mbrola::testing::WriteSyntheticDatabase(folder.string(), "own");
  ASSERT_TRUE(LoadMbrola(library, search));
  EXPECT_EQ(Version(library).find("bridge"), std::string::npos) << Version(library);
  UnloadMbrola(library);
}

}  // namespace
