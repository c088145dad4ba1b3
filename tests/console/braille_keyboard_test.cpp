// Braille keyboard mode on the headless platform: key-down and key-up
// sequences into the console's key handlers, and the bytes that reach the
// key queue; the mode switches with their tones, and the tone image itself.
#include "console/braille_keyboard.h"

#include <gtest/gtest.h>

#include "tests/console/console_fixture.h"

namespace zb::testing {
namespace {

// One step of a sequence: "+F" presses F, "-F" releases it, "^" before the
// letter holds Ctrl for that step; "_" is the space bar, "G" any other key.
Paths FolderPaths(const std::string& folder) {
  Paths paths;
  paths.systemDir = folder;
  paths.startDir = folder + "/";
  paths.dataRoot = folder + "/";
  return paths;
}

template <typename PlatformType = HeadlessPlatform>
struct BrailleRig {
  BrailleRig() { console.keyboard().SetBrailleKeys(&braille); }
  ~BrailleRig() { console.keyboard().SetBrailleKeys(nullptr); }

  // Writes ZEMBRA.INI into the system folder; call before the console opens.
  void Configure(const std::string& ini) {
    std::ofstream(folder.path() / "ZEMBRA.INI", std::ios::binary) << ini;
    configuration.Reload();
  }

  std::vector<int> DrainKeys() {
    std::vector<int> codes;
    while (console.events().KeyWaiting()) codes.push_back(console.keyboard().ReadKeyCode());
    return codes;
  }

  void SetMode(int32_t mode) { console.keyboard().StoreBrailleMode(mode); }

  std::string Type(std::string_view steps) {
    for (size_t at = 0; at + 1 < steps.size(); at += 2) {
      while (steps[at] == ' ') ++at;
      bool ctrl = false;
      char action = steps[at];
      if (action == '^') {
        ctrl = true;
        action = steps[++at];
      }
      const char name = steps[at + 1];
      const uint8_t key = name == '_' ? 0x20 : static_cast<uint8_t>(name);
      Event event;
      event.type = action == '+' ? EventType::KeyDown : EventType::KeyUp;
      event.key = key;
      // The modifiers travel with the key event through the queue.
      platform.InjectKeyEvent(event, Modifiers{.ctrl = ctrl});
      console.events().PumpMessages();
    }
    std::string typed;
    for (int code : DrainKeys()) typed += static_cast<char>(code);
    return typed;
  }

  test::TempFolder folder;
  PlatformType platform;
  Configuration configuration{FolderPaths(folder.path())};
  Console console{platform, configuration};
  BrailleKeyboard braille{platform, console.keyboard(), console.events()};
};

struct ChordCase {
  const char* name;
  int32_t mode;
  const char* steps;
  std::string typed;
};

const ChordCase kChords[] = {
    {"FAndDTogetherGiveB", 1, "+F +D -F -D", "b"},
    {"ReleaseOrderDoesNotMatter", 1, "+D +F -D -F", "b"},
    {"AutorepeatOfAHeldKeyTypesOneChord", 1, "+F +F +F +D +D -D -F", "b"},
    {"SpaceAloneGivesABlank", 1, "+_ -_", " "},
    {"SpaceWithDots134GivesCr", 1, "+_ +F +S +J -_ -F -S -J", "\r"},
    {"SpaceWithDots125GivesBs", 1, "+_ +F +D +K -F -D -K -_", "\b"},
    {"ChordsOneAfterAnother", 1, "+F -F +F +J -J -F +F +K -F -K", "ace"},
    {"AllSixDots", 1, "+F +D +S +J +K +L -F -D -S -J -K -L", "\xE9"},
    {"AllSevenKeys", 1, "+F +D +S +J +K +L +_ -F -D -S -J -K -L -_", "\x09"},
    {"GWithNoChordKeyHeldTypesABlank", 1, "+G -G", " "},
    {"GAddsNoBit", 1, "+F +G -G -F", "a"},
    {"ReleasingFFirstThenG", 1, "+F +G -F -G", "a "},
    {"Mode1HasNoSigns", 1, "+J +L -J -L +F -F", "{a"},
    {"CapitalSign", 2, "+J +L -J -L +F -F +F -F", "Aa"},
    {"CapitalLockUntilASpaceChord", 2,
     "+J +L -J -L +J +L -J -L +F -F +F +D -F -D +_ -_ +F -F", "AB a"},
    {"NumberSignThenAAndB", 2, "+S +J +K +L -S -J -K -L +F -F +F +D -F -D", "12"},
    {"NumbersJIsZeroApostropheIsPoint", 2, "+S +J +K +L -S -J -K -L +D +J +K -D -J -K +S -S",
     "0."},
    {"Dot5EndsNumbers", 2, "+S +J +K +L -S -J -K -L +F -F +K -K +F -F", "1~a"},
    {"ReleaseWithCtrlClearsTheSigns", 2, "+J +L -J -L ^-F +F -F", "a"},
    {"ReleaseOfANonLetterClearsTheSigns", 2, "+S +J +K +L -S -J -K -L -1 +F -F", "a"},
};

class BrailleChords : public ::testing::TestWithParam<ChordCase> {};

TEST_P(BrailleChords, TypedBytes) {
  const ChordCase& c = GetParam();
  BrailleRig<> rig;
  rig.SetMode(c.mode);
  EXPECT_EQ(rig.Type(c.steps), c.typed);
}

INSTANTIATE_TEST_SUITE_P(Keys, BrailleChords, ::testing::ValuesIn(kChords),
                         [](const auto& info) { return std::string(info.param.name); });

// Letters and blanks typed as characters are dropped: only chords type them.
// Digits and Ctrl combinations still type as usual.
TEST(BrailleMode, OrdinaryTypingOfLettersIsOff) {
  BrailleRig<> rig;
  rig.SetMode(1);
  rig.platform.InjectKey('F', {.ctrl = true});  // Ctrl+F: character 6
  rig.platform.InjectText("ab 1");
  rig.console.events().PumpMessages();
  EXPECT_EQ(rig.DrainKeys(), (std::vector<int>{6, '1'}));
}

TEST(BrailleMode, FullQueueDropsTheChord) {
  BrailleRig<> rig;
  rig.SetMode(1);
  for (int i = 0; i < 64; ++i) rig.console.keyboard().QueueKeyCode('x');
  rig.platform.InjectKeyEvent(Event{.type = EventType::KeyDown, .key = 'F'}, {});
  rig.platform.InjectKeyEvent(Event{.type = EventType::KeyUp, .key = 'F'}, {});
  rig.console.events().PumpMessages();
  EXPECT_EQ(rig.console.keyboard().QueuedKeyCount(), 64u);
}

// The frequencies of the looped tones, in order (0 for each stop).
std::vector<uint32_t> ToneFrequencies(HeadlessPlatform& platform) {
  std::vector<uint32_t> heard;
  for (const PlayedLoop& loop : platform.headlessAudio().loops()) {
    if (loop.samples.empty()) {
      heard.push_back(0);
      continue;
    }
    // Count low-to-high edges over the loop's length in seconds.
    uint32_t cycles = 0;
    for (size_t i = 1; i < loop.samples.size(); ++i)
      cycles += loop.samples[i - 1] == 0x60 && loop.samples[i] == 0xA0;
    heard.push_back(static_cast<uint32_t>(uint64_t{cycles} * loop.sampleRate /
                                          loop.samples.size()));
  }
  return heard;
}

struct ModeCase {
  const char* name;
  int32_t from;
  Modifiers mods;
  uint32_t key;
  int32_t to;
  std::vector<uint32_t> tones;  // approximate Hz, 0 = stop
};

constexpr Modifiers kCtrlAlt{.ctrl = true, .alt = true};

const ModeCase kModes[] = {
    {"F11From0", 0, kCtrlAlt, vk::F1 + 10, 1, {800, 0, 1600, 0}},
    {"F11From1", 1, kCtrlAlt, vk::F1 + 10, 2, {800, 0, 400, 0}},
    {"F11From2", 2, kCtrlAlt, vk::F1 + 10, 1, {800, 0, 1600, 0}},
    {"F12From0IsSilent", 0, kCtrlAlt, vk::F12, 0, {}},
    {"F12From1", 1, kCtrlAlt, vk::F12, 0, {100, 0}},
};

class BrailleModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BrailleModes, SwitchAndTones) {
  const ModeCase& c = GetParam();
  BrailleRig<> rig;
  rig.SetMode(c.from);
  const uint64_t before = rig.platform.clock().Milliseconds();
  rig.platform.InjectKey(c.key, c.mods);
  rig.console.events().PumpMessages();
  EXPECT_EQ(rig.console.keyboard().brailleMode(), c.to);
  const std::vector<uint32_t> tones = ToneFrequencies(rig.platform);
  ASSERT_EQ(tones.size(), c.tones.size());
  for (size_t i = 0; i < tones.size(); ++i) EXPECT_NEAR(tones[i], c.tones[i], c.tones[i] / 20);
  // Each tone sounds for 200 ms.
  EXPECT_EQ(rig.platform.clock().Milliseconds() - before, 100 * c.tones.size());
}

INSTANTIATE_TEST_SUITE_P(Keys, BrailleModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// Four quick presses, each arriving while the tones of the one before still
// sound: every press moves the mode on (0, 1, 2, 1, 2) and every tone
// sounds whole, in order.
TEST(BrailleMode, QuickPressesAreEachCountedAndAnnounced) {
  BrailleRig<> rig;
  std::vector<int32_t> modes;
  rig.braille.SetListeners(nullptr, [&](int32_t mode) { modes.push_back(mode); });
  for (int i = 0; i < 4; ++i) rig.platform.InjectKey(vk::F1 + 10, {.shift = true, .ctrl = true});
  rig.console.events().PumpMessages();
  EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 1, 2}));
  EXPECT_EQ(rig.console.keyboard().brailleMode(), 2);
  const std::vector<uint32_t> expected = {800, 0, 1600, 0, 800, 0, 400, 0,
                                          800, 0, 1600, 0, 800, 0, 400, 0};
  const std::vector<uint32_t> tones = ToneFrequencies(rig.platform);
  ASSERT_EQ(tones.size(), expected.size());
  for (size_t i = 0; i < tones.size(); ++i) EXPECT_NEAR(tones[i], expected[i], expected[i] / 20) << i;
}

// The first write opens the console with the configured mode, before its
// text lands. The first tone sounds before the window exists: the tone's
// pause is the first wait, which makes the window.
TEST(BrailleMode, ConfiguredModeIsAnnouncedWhenTheConsoleOpens) {
  BrailleRig<> rig;
  rig.Configure("[BRAILLE]\nMODO=2\n");
  std::vector<int> windowsAtTone;
  rig.braille.SetListeners(
      [&](uint16_t) { windowsAtTone.push_back(rig.platform.windowState().creates); }, nullptr);
  rig.console.screen().WriteText("x");
  EXPECT_EQ(rig.console.keyboard().brailleMode(), 2);
  EXPECT_EQ(ToneFrequencies(rig.platform).size(), 4u);
  EXPECT_EQ(windowsAtTone, (std::vector<int>{0, 1}));
  ASSERT_FALSE(rig.platform.drawnRuns().empty());
  EXPECT_EQ(rig.platform.drawnRuns().back().text, "x");  // drawn into the window the tones made
}

// A refused mode is explained when the console opens, as before any text.
TEST(BrailleMode, ConfiguredModeRefusedWhenTheConsoleOpens) {
  struct NoReleases : HeadlessPlatform {
    bool ReportsKeyReleases() const override { return false; }
  };
  BrailleRig<NoReleases> rig;
  rig.Configure("[BRAILLE]\nMODO=1\n");
  std::string screenWhenSaid = "unsaid";
  rig.braille.SetRefusalExplainer(
      [&](std::string_view) { screenWhenSaid = std::string(1, rig.console.screen().ScreenCharAt(1, 1)); });
  rig.console.screen().WriteText("x");
  EXPECT_EQ(screenWhenSaid, " ");
  EXPECT_EQ(rig.console.keyboard().brailleMode(), 0);
  EXPECT_EQ(rig.console.screen().ScreenCharAt(1, 1), 'x');
}

// A backend that cannot report key releases refuses the mode and says why.
TEST(BrailleMode, RefusedWithoutKeyReleases) {
  struct NoReleases : HeadlessPlatform {
    bool ReportsKeyReleases() const override { return false; }
  };
  BrailleRig<NoReleases> rig;
  std::string said;
  rig.braille.SetRefusalExplainer([&](std::string_view text) { said = text; });
  rig.console.keyboard().SetBrailleMode(1);
  EXPECT_EQ(rig.console.keyboard().brailleMode(), 0);
  EXPECT_NE(said.find("braille"), std::string::npos);
  // It names the keys that reach the program on a Linux desktop.
  EXPECT_NE(said.find("Control mais Shift mais F11"), std::string::npos);
  EXPECT_NE(said.find("Control mais Shift mais F12"), std::string::npos);
  EXPECT_TRUE(rig.platform.headlessAudio().loops().empty());
}

// The image of the Part's 800 Hz example: period 13, half 6, cycles 0..795.
TEST(BrailleTone, Image800HzByteForByte) {
  const ToneImage tone = MakeToneImage(800);
  ASSERT_EQ(tone.bytes.size(), 11071u);
  ASSERT_EQ(tone.dataLength, 10969u);
  const uint8_t header[44] = {'R', 'I', 'F', 'F', 0xFD, 0x2A, 0, 0, 'W', 'A', 'V', 'E',
                              'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                              0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0,
                              'd', 'a', 't', 'a', 0xD9, 0x2A, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), tone.bytes.begin()));
  // Each sample belongs to the last cycle started at or before it: its first
  // six bytes are low, the rest high; the last sample is silence.
  size_t cycle = 0;
  for (size_t i = 0; i < tone.dataLength; ++i) {
    while ((cycle + 1) * 11025 / 800 <= i) ++cycle;
    const size_t offset = i - cycle * 11025 / 800;
    const uint8_t expected = i == tone.dataLength - 1 ? 0x80 : offset < 6 ? 0x60 : 0xA0;
    ASSERT_EQ(tone.bytes[44 + i], expected) << "sample " << i;
  }
  EXPECT_EQ(cycle, 795u);
}

TEST(BrailleTone, ExtremeFrequencies) {
  EXPECT_EQ(MakeToneImage(1).dataLength, 0u);  // not one whole cycle fits
  EXPECT_EQ(MakeToneImage(0).dataLength, 0u);
  const ToneImage highest = MakeToneImage(11025);
  EXPECT_EQ(highest.dataLength, 10981u);
  EXPECT_EQ(highest.bytes[44], 0xA0);
}

TEST(BrailleTone, StartReplacesAndStopFrees) {
  BrailleRig<> rig;
  rig.braille.StartTone(800);
  rig.braille.StartTone(400);
  rig.braille.StopTone();
  rig.braille.StopTone();  // nothing plays: nothing to stop
  const auto& loops = rig.platform.headlessAudio().loops();
  ASSERT_EQ(loops.size(), 4u);
  EXPECT_EQ(loops[0].samples.size(), 10969u);
  EXPECT_EQ(loops[0].sampleRate, 11025u);
  EXPECT_TRUE(loops[1].samples.empty());
  EXPECT_FALSE(loops[2].samples.empty());
  EXPECT_TRUE(loops[3].samples.empty());
  EXPECT_TRUE(rig.braille.toneImage().bytes.empty());
}

}  // namespace
}  // namespace zb::testing
