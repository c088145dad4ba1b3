// Every unit the game's own texts need is in every generated unit set, found
// directly (no fallback, no noise filler, no silence).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ini_file.h"
#include "platform/text_encoding.h"
#include "tradutor/diphone_voice.h"

namespace zb {
namespace {

class NullSink : public SoundSink {
 public:
  void PlayWaveAndWait(const uint8_t*, size_t) override {}
  void PlaySoundName(std::string_view) override {}
  bool SpeechBusy() override { return false; }
};

TEST(GeneratedVoice, ServesEveryUnitOfTheGameTexts) {
  for (const char* database : {"DIFONES1", "DIFONES2", "DIFONES3", "DIFONES4", "DIFONES5"}) {
    NullSink sink;
    RandomGenerator random;
    Paths paths;
    paths.systemDir = "/nonexistent/";
    paths.dataRoot = ZB_VOICE_BUILT;
    DiphoneVoice voice(sink, random, paths);
    voice.SetDatabaseName(database);
    ASSERT_EQ(voice.OpenDiphoneVoice(IniFile()), 0) << database;
    voice.SetUnitTrace([&](const UnitLookup& u) {
      EXPECT_EQ(u.outcome, UnitOutcome::Found) << database << " " << u.name << " (depth " << u.depth << ")";
    });
    std::ifstream texts(ZB_VOICE_SOURCE "game_texts.txt");
    ASSERT_TRUE(texts);
    for (std::string line; std::getline(texts, line);)
      voice.SynthesizeText(voice.letterRules().TextToPhonemes(Utf8ToCp1252(line)));
  }
}

// The recorded sounds the front end, the numbers and the line editor play.
TEST(GeneratedVoice, HasEveryNamedSound) {
  std::vector<std::string> names = {"_zero", "_MENOS", "_DEL", "_FALACI", "_FALDLG", "_VELOC",
                                    "_APFCPO", "_APICPO", "_CPOAPA", "_TRACO", "_dezeset", "_dezesse",
                                    "_trilhoe", "_primeir", "_Sabado", "_Setembr", "_uma", "_duas",
                                    "_hora", "_horas", "_minuto", "_minutos", "_de", "_e",
                                    "dtmf_X", "dtmf_#", "dtmf_0", "_FON65", "_FON122"};
  for (int code = 0; code < 256; ++code) names.push_back("_" + std::to_string(code));
  for (const std::string& name : names) {
    std::ifstream wave(std::string(ZB_VOICE_BUILT) + "som/letras/" + name + ".wav", std::ios::binary);
    ASSERT_TRUE(wave) << name;
    char header[44];
    wave.read(header, 44);
    EXPECT_EQ(std::string(header, 4), "RIFF") << name;
    EXPECT_EQ(static_cast<unsigned char>(header[34]), 8) << name;  // bits per sample
    wave.seekg(0, std::ios::end);
    EXPECT_GT(static_cast<long>(wave.tellg()), 44 + 100) << name;  // some sound, not an empty file
  }
}

}  // namespace
}  // namespace zb
