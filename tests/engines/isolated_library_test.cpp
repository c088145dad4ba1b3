// The Quiva engine with an MBROLA library the configuration names, run in
// our helper process: a library that crashes, hangs or never ends a text
// costs that text, which the built-in voice says at once; after three such
// failures within a minute the built-in voice speaks everything (the time
// it takes is measured by bench_engines).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "quiva/mbrola_loader.h"
#include "quiva/quiva_tts.h"
#include "tests/support/engine_rig.h"
#include "tests/support/build_tree_layout.h"

namespace zb::test {
namespace {

std::string QuivaIni() {
  return std::string("[TRADUTOR]\nSAPI=sim\n[SERVFALA]\nTIPOSAPI=3\n[QUIVATTS]\nBIBLIOTECA=") +
         ZB_STUB_MBROLA_LIBRARY + "\nDIR=" + ZB_DATA_ROOT + "/quiva\n";
}

// The engine rig with the Quiva engine as the program plugs it in.
struct QuivaRig {
  explicit QuivaRig(const char* mode) {
    ::setenv("ZB_STUB_MBROLA", mode, 1);
    quiva = std::make_unique<quiva::QuivaTts>(
        rig.console.events(), rig.platform, rig.waveOut,
        [this](std::string_view section, std::string_view key) {
          return rig.frontEnd.ReadConfigValue(section, key);
        },
        rig.data.paths.systemDir, rig.data.paths.dataRoot,
        quiva::SystemMbrolaLoader(test::BuildTreeLayout().mbrolaLibraryFolder),
        [](std::string_view) {});
    rig.engines.SetQuivaEngine(quiva.get());
    rig.frontEnd.OpenSpeechLog(rig.data.root + "speech.log");
  }
  ~QuivaRig() {
    rig.frontEnd.ShutDownSpeech();
    ::unsetenv("ZB_STUB_MBROLA");
  }
  // Whether a piece of the built-in voice (11 025 Hz) has been played.
  bool BuiltInVoicePlayed() {
    for (const PlayedPiece& piece : rig.platform.headlessAudio().pieces()) {
      if (piece.format.sampleRate == 11025) return true;
    }
    return false;
  }

  EngineRig rig{QuivaIni()};
  std::unique_ptr<quiva::QuivaTts> quiva;
};

TEST(IsolatedLibrary, AWorkingLibrarySpeaksThroughTheQuivaEngine) {
  QuivaRig quiva("tone");
  quiva.rig.frontEnd.StartSpeech(0, "");
  ASSERT_TRUE(quiva.rig.frontEnd.engineInUse());
  quiva.rig.frontEnd.SpeakText("Bom dia.");
  ASSERT_TRUE(quiva.rig.WaitUntilSilent());
  EXPECT_FALSE(quiva.BuiltInVoicePlayed());
  bool enginePlayed = false;
  for (const PlayedPiece& piece : quiva.rig.platform.headlessAudio().pieces()) {
    enginePlayed = enginePlayed || piece.format.sampleRate == 16000;
  }
  EXPECT_TRUE(enginePlayed);
}

TEST(IsolatedLibrary, ALibraryThatCrashesHangsOrNeverEndsHandsItsTextToTheBuiltInVoice) {
  const char* lines[] = {"Bom dia.", "Boa tarde.", "Boa noite."};
  for (const char* mode : {"crash", "hang", "endless"}) {
    SCOPED_TRACE(mode);
    QuivaRig quiva(mode);
    quiva.rig.frontEnd.StartSpeech(0, "");
    ASSERT_TRUE(quiva.rig.frontEnd.engineInUse());
    for (const char* line : lines) {
      quiva.rig.platform.headlessAudio().ClearPieces();
      quiva.rig.frontEnd.SpeakText(line);
      ASSERT_TRUE(quiva.BuiltInVoicePlayed()) << line;
      ASSERT_TRUE(quiva.rig.WaitUntilSilent()) << line;
    }
    EXPECT_TRUE(quiva.rig.engines.EngineFailed());
    const std::string log = ReadFileText(quiva.rig.data.root + "speech.log");
    for (const char* line : lines) {
      EXPECT_NE(log.find(std::string("lost ") + line + "\n"), std::string::npos) << log;
    }
    quiva.rig.platform.headlessAudio().ClearPieces();
    quiva.rig.frontEnd.SpeakText("casa");
    EXPECT_FALSE(quiva.rig.frontEnd.engineInUse());
    EXPECT_TRUE(quiva.BuiltInVoicePlayed());
  }
}

}  // namespace
}  // namespace zb::test
