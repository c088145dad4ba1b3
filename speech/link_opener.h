#pragma once
// Opens the link, program or document named by a text (the line editor's
// F12): a web address goes to the configured browser, a program file is run,
// a document goes to the program configured for its extension; with nothing
// configured the desktop's own opener (xdg-open) is asked. The configuration
// is read afresh for each link, so a file edited during a game counts at
// once. Waits for silence before and after, so the start is not talked over;
// a program that cannot be started gives the error beep instead.
#include <functional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace zb {

class SpeechFrontEnd;
class SoundImages;
class Configuration;

// What to start for a text: a program and its arguments (none or one).
struct LinkLaunch {
  std::string program;  // empty: nothing is started
  std::vector<std::string> arguments;
  bool operator==(const LinkLaunch&) const = default;
};

// The choice of program, without starting anything. `text` and what
// `configValue` returns ([ZEMBRA] values, root marker replaced) are code page
// 1252; the result is in the system's encoding (UTF-8). `currentDir` has no
// trailing separator. `isExecutable` says whether a path may be run.
LinkLaunch ChooseLinkProgram(std::string_view text, std::string_view currentDir,
                             const std::function<std::string(std::string_view key)>& configValue,
                             const std::function<bool(const std::string&)>& isExecutable);

class LinkOpener {
 public:
  // The programs are read from `configuration`'s [ZEMBRA] PROG.* keys.
  LinkOpener(SpeechFrontEnd& frontEnd, SoundImages& sounds, Configuration& configuration);

  void OpenLink(std::string_view text);

  // How a chosen program is started (a detached process), true when it
  // started; tests replace it.
  void SetStarter(std::function<bool(const LinkLaunch&)> start) { start_ = std::move(start); }

 private:
  SpeechFrontEnd& frontEnd_;
  SoundImages& sounds_;
  Configuration& configuration_;
  std::function<bool(const LinkLaunch&)> start_;
};

}  // namespace zb
