#include "speech/link_opener.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/configuration.h"
#include "platform/detached_process.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"

namespace zb {

namespace {

constexpr size_t kMaxLinkLength = 255;
constexpr const char* kDesktopOpener = "xdg-open";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsWebAddress(std::string_view text) {
  return StartsWith(text, "http://") || StartsWith(text, "https://") || StartsWith(text, "www.");
}

// The three characters after the first full stop (the first three of the
// text when it has none), upper-cased.
std::string Extension(std::string_view text) {
  const size_t dot = text.find('.');
  const size_t from = dot == std::string_view::npos ? 0 : dot + 1;
  return SpeechFrontEnd::UpperCaseText(text.substr(std::min(from, text.size()), 3));
}

// A file name that begins with "-" would reach the program as an option.
std::string AsFileArgument(const std::string& utf8) {
  return !utf8.empty() && utf8.front() == '-' ? "./" + utf8 : utf8;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

LinkLaunch ChooseLinkProgram(std::string_view text, std::string_view currentDir,
                             const std::function<std::string(std::string_view key)>& configValue,
                             const std::function<bool(const std::string&)>& isExecutable) {
  text = text.substr(0, std::min(text.find('\0'), kMaxLinkLength));
  if (text.empty()) return {};
  const std::string link = Cp1252ToUtf8(text);
  if (IsWebAddress(text)) {
    const std::string browser = Cp1252ToUtf8(configValue("PROG.HTM"));
    return {browser.empty() ? kDesktopOpener : browser, {link}};
  }
  const std::string extension = Extension(text);
  if (extension == "EXE" || extension == "COM") {
    // A program file is run itself, from the current folder unless the path
    // is absolute; only a file that may really be executed.
    std::string program = NormalizeSeparators(link);
    if (program.front() != '/') program = JoinPath(currentDir, program);
    if (!isExecutable(program)) return {};
    return {program, {}};
  }
  const std::string program = Cp1252ToUtf8(configValue("PROG." + extension));
  return {program.empty() ? kDesktopOpener : program, {AsFileArgument(link)}};
}

LinkOpener::LinkOpener(SpeechFrontEnd& frontEnd, SoundImages& sounds,
                       Configuration& configuration)
    : frontEnd_(frontEnd),
      sounds_(sounds),
      configuration_(configuration),
      start_([](const LinkLaunch& launch) {
        return StartDetachedProgram(launch.program, launch.arguments) >= 0;
      }) {}

// A blind player cannot see that no window opened: a program file that may
// not be run, or a program that could not be started (missing, a folder, not
// executable, a script without its "#!" line), is said with the error beep.
void LinkOpener::OpenLink(std::string_view text) {
  configuration_.Reload();
  const LinkLaunch launch = ChooseLinkProgram(
      text, CurrentDirectory(),
      [this](std::string_view key) { return configuration_.ReadConfigValue("ZEMBRA", key); },
      IsExecutableFile);
  sounds_.WaitWhileBusy();
  const bool started = !launch.program.empty() && start_ && start_(launch);
  if (!started) frontEnd_.Beep();
  sounds_.WaitWhileBusy();
}

}  // namespace zb
