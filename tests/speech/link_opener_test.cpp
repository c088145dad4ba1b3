// Opening links: the choice of program as a table, then real starts of a
// small script of ours that reports how it was started.
#include "speech/link_opener.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/speech_rig.h"

namespace zb::test {
namespace {

using Args = std::vector<std::string>;

// One text with the configuration it meets and the launch that must result. An expected launch
// with an empty program means that nothing is started.
struct ChoiceCase {
  const char* name;
  std::string text;
  std::map<std::string, std::string> config;
  LinkLaunch expected;
};

// The paths that the test's check accepts as executable. They are compared exactly, so upper and
// lower case matter, and no real file is touched.
const std::set<std::string> kExecutables = {"/dados/jogo.exe", "/outro/jogo.exe", "/jogo.COM"};

const ChoiceCase kChoices[] = {
    {"WebAddressToTheBrowser", "www.exemplo.com.br", {{"PROG.HTM", "/opt/norvik/navegador"}},
     {"/opt/norvik/navegador", {"www.exemplo.com.br"}}},
    {"HttpsWithoutBrowserToTheDesktopOpener", "https://a.b/c?d=1&e=2", {},
     {"xdg-open", {"https://a.b/c?d=1&e=2"}}},
    {"PrefixIsCaseSensitive", "WWW.abc", {{"PROG.HTM", "nav"}, {"PROG.ABC", "leitor"}},
     {"leitor", {"WWW.abc"}}},
    {"ProgramFromTheCurrentFolder", "jogo.exe", {}, {"/dados/jogo.exe", {}}},
    {"AbsoluteProgramAsItIs", "/outro/jogo.exe", {}, {"/outro/jogo.exe", {}}},
    {"BackslashPathAsItIs", "\\outro\\jogo.exe", {}, {"/outro/jogo.exe", {}}},
    {"ComUpperCase", "/jogo.COM", {}, {"/jogo.COM", {}}},
    {"ProgramThatCannotRunIsNotStarted", "outro.exe", {}, {}},
    {"DocumentToItsProgram", "carta.txt", {{"PROG.TXT", "/usr/bin/editor"}},
     {"/usr/bin/editor", {"carta.txt"}}},
    {"DocumentWithoutProgram", "carta.txt", {}, {"xdg-open", {"carta.txt"}}},
    {"NoFullStopTakesTheFirstThreeLetters", "notas", {{"PROG.NOT", "leitor"}},
     {"leitor", {"notas"}}},
    {"ExtensionUpperCasedInCodePage1252", Cp("peça.çãx"), {{Cp("PROG.ÇÃX"), "p"}},
     {"p", {"peça.çãx"}}},
    {"LeadingDashIsNeverAnOption", "-rf.txt", {}, {"xdg-open", {"./-rf.txt"}}},
    {"ShellCharactersArriveAsTheyAre", "http://x/$(id);`ls`|a&b>c 'q\" \\", {},
     {"xdg-open", {"http://x/$(id);`ls`|a&b>c 'q\" \\"}}},
    {"LongTextCutAt255", "www." + std::string(300, 'a'), {{"PROG.HTM", "nav"}},
     {"nav", {"www." + std::string(251, 'a')}}},
    {"EmptyTextStartsNothing", "", {}, {}},
};

class LinkChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LinkChoice, ProgramAndArguments) {
  const ChoiceCase& c = GetParam();
  // The folder, the configuration and the executable check are passed in, so the choice runs
  // without a real file or setting. "jogo.exe" is joined to the folder and found as
  // "/dados/jogo.exe".
  const LinkLaunch launch = ChooseLinkProgram(
      c.text, "/dados",
      [&](std::string_view key) {
        const auto found = c.config.find(std::string(key));
        // A missing key reads as an empty string, which leads to xdg-open in the cases without a
        // configured program.
        return found == c.config.end() ? std::string() : found->second;
      },
      [](const std::string& path) { return kExecutables.count(path) != 0; });
  EXPECT_EQ(launch.program, c.expected.program);
  EXPECT_EQ(launch.arguments, c.expected.arguments);
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Texts, LinkChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// A program that writes its arguments, one per line after their count, how
// its standard input and session were set up, then waits to be ended.
constexpr const char* kReporter = R"sh(#!/bin/sh
out="$0.out"
{
  echo "$#"
  for a in "$@"; do printf '%s\n' "$a"; done
  echo "stdin=$(readlink /proc/$$/fd/0)"
  read -r _ _ _ _ _ sid _ < /proc/$$/stat
  echo "leader=$([ "$sid" = "$$" ] && echo yes || echo no)"
  echo "pid=$$"
} > "$out.tmp"
mv "$out.tmp" "$out"
exec sleep 60
)sh";

struct LinkRig : SpeechRig {
  explicit LinkRig(const std::string& ini) : SpeechRig(ini) { frontEnd.StartSpeech(3, ""); }
  LinkOpener opener{frontEnd, sounds, configuration};
};

// Reads the reporter's lines once it has written them (at most 20 s).
std::vector<std::string> WaitForReport(const std::string& path) {
  // 2000 tries with 10 ms between them make the 20 s. The script writes under another name and
  // renames the file when done, so a file that can be opened is already complete.
  for (int i = 0; i < 2000; ++i) {
    std::ifstream in(path);
    if (in) {
      std::vector<std::string> lines;
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      return lines;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // An empty list fails the size check in the calling test before it reads any line.
  return {};
}

TEST(OpenLink, StartsTheConfiguredProgramDetachedWithOneArgument) {
  SpeechData where;  // only for a fresh folder for the script
  const std::string script = where.root + "reporter";
  where.WriteFile("reporter", kReporter);
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const std::string link = "www.a.b/x y;$(touch " + where.root + "owned)'\"`id`|&-";
  LinkRig rig("[ZEMBRA]\nPROG.HTM=" + script + "\n");
  rig.opener.OpenLink(link);
  // OpenLink has returned while the program runs on (it waits 60 s).
  const std::vector<std::string> report = WaitForReport(script + ".out");
  // Five lines: the argument count, the one argument, standard input, session leader and process
  // number.
  ASSERT_EQ(report.size(), 5u);
  EXPECT_EQ(report[0], "1");
  EXPECT_EQ(report[1], link);
  EXPECT_EQ(report[2], "stdin=/dev/null");
  EXPECT_EQ(report[3], "leader=yes");
  // Skips the four characters of "pid=".
  const pid_t pid = std::stoi(report[4].substr(4));
  // Signal 0 is not delivered; it only asks whether the process exists. The script replaces itself
  // with sleep, which keeps the process number, so the SIGTERM below ends the sleep as well.
  EXPECT_EQ(kill(pid, 0), 0) << "the program should still be running";
  kill(pid, SIGTERM);
  EXPECT_FALSE(std::ifstream(where.root + "owned").good()) << "the link went through a shell";
}

TEST(OpenLink, RunsAnExecutableProgramFileWithoutArguments) {
  SpeechData where;
  const std::string script = where.root + "jogo.exe";
  where.WriteFile("jogo.exe", kReporter);
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  LinkRig rig("");
  rig.opener.OpenLink(script);
  const std::vector<std::string> report = WaitForReport(script + ".out");
  // One line fewer than with a link, since there is no argument to print. The process number is
  // therefore at index 3.
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[0], "0");
  kill(std::stoi(report[3].substr(4)), SIGTERM);
}

size_t Beeps(const SpeechRig& rig) {
  const std::vector<std::string> lines = rig.LogLines();
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), "beep "));
}

// Nothing opens for a program that cannot be started: the error beep says
// so. Each configured program goes through the real start.
TEST(OpenLink, AProgramThatCannotStartBeeps) {
  SpeechData where;
  where.WriteFile("noshebang", "echo no interpreter line\n");
  where.WriteFile("plain", "#!/bin/sh\n");
  where.WriteFile("folder/keep", "");
  ASSERT_EQ(chmod((where.root + "noshebang").c_str(), 0755), 0);
  const std::pair<const char*, std::string> kPrograms[] = {
      {"missing", "/nonexistent/browser"},
      {"a folder", where.root + "folder"},
      {"not executable", where.root + "plain"},
      {"no #! line", where.root + "noshebang"},
  };
  for (const auto& [name, program] : kPrograms) {
    LinkRig rig("[ZEMBRA]\nPROG.HTM=" + program + "\n");
    rig.opener.OpenLink("www.a.b");
    EXPECT_EQ(Beeps(rig), 1u) << name;
  }
  LinkRig rig("");
  rig.opener.OpenLink("nada.exe");  // no such program file in this folder
  EXPECT_EQ(Beeps(rig), 1u) << "program file";
}

// The file is read again for each link: an edit made during the game counts
// at the next F12. A program that started gives no beep.
TEST(OpenLink, FollowsTheConfigurationAsEditedDuringTheGame) {
  LinkRig rig("[ZEMBRA]\nPROG.HTM=/first/browser\n");
  std::vector<std::string> started;
  rig.opener.SetStarter([&](const LinkLaunch& launch) {
    started.push_back(launch.program);
    return true;
  });
  rig.opener.OpenLink("www.a.b");
  rig.data.WriteSystemIni("[ZEMBRA]\nPROG.HTM=/second/browser\n");
  rig.opener.OpenLink("www.a.b");
  EXPECT_EQ(started, (std::vector<std::string>{"/first/browser", "/second/browser"}));
  EXPECT_EQ(Beeps(rig), 0u);
}

}  // namespace
}  // namespace zb::test
