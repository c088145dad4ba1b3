// The pieces under the adapters: texts on their way to an engine, the voice
// order and the settings tables, the helper's frames, and the dispatcher's
// start that waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_rig.h"
#include "engines/engine_text.h"
#include "engines/espeak_voices.h"
#include "engines/helper_protocol.h"

namespace zb::test {
namespace {

TEST(EngineText, TrimsConvertsAndCuts) {
  struct Case {
    std::string cp1252;
    std::string trimmed;
    std::string utf8;  // EngineUtf8 of the trimmed text
  };
  // Trimming takes blanks and control characters, 0x7f included, from the ends only. Those inside
  // stay until EngineUtf8 turns them into blanks, as it does with 0x81 and 0x9d, which have no
  // character in code page 1252. Literals such as "a\x01" "b" are split because the hex escape
  // would otherwise take in the b; the explicit length 3 keeps the zero byte.
  const std::vector<Case> cases = {
      {"  7  ", "7", "7"},
      {"\t\r\n", "", ""},
      {"\x01ol\xe1\x7f", "ol\xe1", "olá"},
      {"a\x01" "b\x81" "c\x9d" "d", "a\x01" "b\x81" "c\x9d" "d", "a b c d"},
      {std::string("x\0y", 3), std::string("x\0y", 3), "x y"},
      {"A\xe7\xe3o \x80 \x93" "ok\x94", "A\xe7\xe3o \x80 \x93" "ok\x94", "Ação € “ok”"},
  };
  for (const Case& c : cases) {
    std::string_view trimmed = TrimBlanksAndControls(c.cp1252);
    EXPECT_EQ(trimmed, c.trimmed) << c.utf8;
    EXPECT_EQ(EngineUtf8(trimmed), c.utf8);
  }
}

TEST(EngineText, LongTextsEndAtAWordBeforeTheBuffer) {
  std::string words;
  while (words.size() < 70000) words += "palavra ";
  std::string_view cut = CutToEngineBuffer(words);
  EXPECT_LT(cut.size(), kEngineTextBuffer);
  // The cut falls after a whole word and leaves out the blank behind it.
  EXPECT_EQ(cut.substr(cut.size() - 7), "palavra");
  const std::string oneWord(70000, 'a');
  // Without a blank to cut at, the text is cut in mid-word, one byte short of the buffer size.
  EXPECT_EQ(CutToEngineBuffer(oneWord).size(), kEngineTextBuffer - 1);
  EXPECT_EQ(CutToEngineBuffer("curto"), "curto");
}

TEST(EspeakVoices, BrazilianThenEuropeanPortugueseThenTheRestInAFixedOrder) {
  std::vector<helper::VoiceEntry> voices = {{"gmw/en", "English", "en"},
                                            {"roa/pt", "Portuguese", "pt"},
                                            {"roa/es", "Spanish", "es"},
                                            {"roa/pt-BR", "Portuguese_(Brazil)", "pt-br"},
                                            {"art/eo", "Esperanto", "eo"}};
  std::vector<std::string> order;
  for (const auto& voice : OrderEspeakVoices(voices)) order.push_back(voice.identifier);
  // The rest isn't sorted by identifier, or art/eo would come before gmw/en.
  EXPECT_EQ(order, (std::vector<std::string>{"roa/pt-BR", "roa/pt", "gmw/en", "art/eo", "roa/es"}));
  // Voice numbers count from 1; 0, negatives and numbers past the list give the first.
  EXPECT_EQ(VoiceIndex(2, 5), 1u);
  EXPECT_EQ(VoiceIndex(5, 5), 4u);
  // Number 6 of 5 falls back to the first voice, not to the last.
  for (int32_t outside : {0, -3, 6, 1000}) EXPECT_EQ(VoiceIndex(outside, 5), 0u) << outside;
}

TEST(EspeakVoices, PitchAndRateTables) {
  // The range that counts runs from 77 to 179 hertz, with 111 at the middle pitch of 50; values
  // outside it stay at 1 or 100.
  const std::vector<std::pair<int32_t, int32_t>> pitch = {
      {-5, 1}, {1, 1}, {50, 1}, {77, 1}, {111, 50}, {128, 65}, {179, 100}, {300, 100},
      {5000, 100}};
  for (auto [hertz, espeak] : pitch) EXPECT_EQ(EspeakPitchFromHertz(hertz), espeak) << hertz;
  // Equal neighbours are allowed, since 250 steps of one hertz share only 100 pitches; what may
  // not happen is a fall.
  for (int32_t hertz = 50; hertz < 300; ++hertz)
    EXPECT_LE(EspeakPitchFromHertz(hertz), EspeakPitchFromHertz(hertz + 1)) << hertz;
  EXPECT_EQ(WordsPerMinuteFromSapi5Rate(0), 175);
  // The rate is exponential: 10 gives three times 175, -10 a third of it, and 5 gives 175 times
  // the square root of 3, about 303. Rates beyond 10 count as 10.
  EXPECT_EQ(WordsPerMinuteFromSapi5Rate(10), 525);
  EXPECT_EQ(WordsPerMinuteFromSapi5Rate(1000), 525);
  EXPECT_EQ(WordsPerMinuteFromSapi5Rate(-10), 80);  // 58, at espeak-ng's lowest
  EXPECT_EQ(WordsPerMinuteFromSapi5Rate(5), 303);
  // Zero passes through unchanged, while other values below 80 are raised to 80 and those above
  // 450 lowered to it.
  EXPECT_EQ(EspeakWordsPerMinute(0), 0);
  EXPECT_EQ(EspeakWordsPerMinute(-7), 80);
  EXPECT_EQ(EspeakWordsPerMinute(3), 80);
  EXPECT_EQ(EspeakWordsPerMinute(200), 200);
  EXPECT_EQ(EspeakWordsPerMinute(100000), 450);
}

TEST(HelperFrames, ArriveWholeHoweverTheBytesAreSplit) {
  // The second voice has an empty language, so the encoding has to cope with empty strings as
  // well.
  helper::ReadyInfo ready{22050, {{"roa/pt-BR", "Portuguese_(Brazil)", "pt-br"}, {"x", "y", ""}}};
  const std::string stream = helper::EncodeFrame(helper::FrameType::Ready, 0, helper::EncodeReady(ready)) +
                             helper::EncodeFrame(helper::FrameType::Samples, 7, std::string(5, '\1')) +
                             helper::EncodeFrame(helper::FrameType::End, 7, "");
  // Both ends are included, so each half is empty once, and the split also falls inside every
  // header and payload.
  for (size_t split = 0; split <= stream.size(); ++split) {
    helper::FrameReader reader;
    std::vector<helper::Frame> frames;
    helper::Frame frame;
    reader.Append(stream.data(), split);
    while (reader.Next(frame)) frames.push_back(frame);
    // The reader was drained before this, so it has to have kept the incomplete frame from the
    // first part.
    reader.Append(stream.data() + split, stream.size() - split);
    while (reader.Next(frame)) frames.push_back(frame);
    ASSERT_EQ(frames.size(), 3u) << split;
    helper::ReadyInfo decoded;
    ASSERT_TRUE(helper::DecodeReady(frames[0].payload, decoded));
    EXPECT_EQ(decoded.sampleRate, 22050u);
    ASSERT_EQ(decoded.voices.size(), 2u);
    EXPECT_EQ(decoded.voices[0].language, "pt-br");
    EXPECT_EQ(frames[1].id, 7u);
    EXPECT_EQ(frames[1].payload.size(), 5u);
    EXPECT_EQ(frames[2].type, helper::FrameType::End);
  }
}

TEST(HelperFrames, AnOversizedLengthBreaksTheStream) {
  // Keeps the first 8 bytes of a real header and replaces the length after them with 0x7fffffff in
  // little-endian order, about 2 GB.
  std::string header = helper::EncodeFrame(helper::FrameType::Samples, 1, "").substr(0, 8);
  header += std::string("\xff\xff\xff\x7f", 4);
  helper::FrameReader reader;
  reader.Append(header.data(), header.size());
  helper::Frame frame;
  // Next also returns false when a frame is merely incomplete; broken() tells the two apart, and
  // from then on Append refuses further bytes.
  EXPECT_FALSE(reader.Next(frame));
  EXPECT_TRUE(reader.broken());
  EXPECT_FALSE(reader.Append("x", 1));
}

// An engine that reports text in progress for a few tests after its start.
class SlowStartEngine : public SpeechEngine {
 public:
  bool EngineStart(int32_t, int32_t, int32_t, int32_t, const std::string&) override {
    return startResult;
  }
  void EngineShutdown() override {}
  void EngineSpeak(std::string_view) override {}
  bool EngineBusy(bool textOnly) override {
    textOnlyAsked = textOnly;
    ++busyCalls;
    // Busy for three calls and free at the fourth, which gives the 4 calls and the three pauses
    // expected below.
    return busyCalls <= 3;
  }
  void EngineStop() override {}
  bool startResult = true;
  bool textOnlyAsked = false;
  int busyCalls = 0;
};

TEST(EngineDispatcher, StartWaitsUntilTheEngineHasNoTextInProgress) {
  EngineRig rig;
  SlowStartEngine slow;
  rig.engines.SetEngine(77, &slow);
  // Measured on the platform's clock, so the wait is compared with the time the program itself
  // sees.
  const uint64_t before = rig.platform.clock().Milliseconds();
  EXPECT_TRUE(rig.engines.EngineStart(1, 0, 0, 77, ""));
  EXPECT_EQ(slow.busyCalls, 4);
  EXPECT_TRUE(slow.textOnlyAsked);
  EXPECT_GE(rig.platform.clock().Milliseconds() - before, 150u);  // three pauses of 50 ms

  SlowStartEngine failing;
  failing.startResult = false;
  rig.engines.SetEngine(78, &failing);
  EXPECT_FALSE(rig.engines.EngineStart(1, 0, 0, 78, ""));
  // A failed start returns at once without asking whether the engine is busy, yet its kind is
  // still recorded as the active one.
  EXPECT_EQ(failing.busyCalls, 0);
  EXPECT_EQ(rig.engines.activeEngineKind(), 78);
}

TEST(EngineDispatcher, KindThreeWithoutTheQuivaEngineFailsAndKeepsTheKind) {
  EngineRig rig;
  EXPECT_FALSE(rig.engines.EngineStart(1, 0, 0, 3, ""));
  EXPECT_EQ(rig.engines.activeEngineKind(), 3);
  // With no engine behind the recorded kind, the dispatcher has to answer that nothing is being
  // spoken.
  EXPECT_FALSE(rig.engines.EngineBusy(false));
}

}  // namespace
}  // namespace zb::test
