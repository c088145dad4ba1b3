/*
 * Turns the argument list into one Options value in a single left-to-right pass, without checking
 * that the named files exist. Options and text words may be mixed, and a later mode or repeated
 * option replaces the earlier one. The first bad argument ends the pass with a message in `error`
 * and no Options; the caller prints it, then kUsage.
 */
#include "tools/zembra-say/say_options.h"

#include "platform/text_encoding.h"

namespace zb::say {

const char* const kUsage =
    "usage: zembra-say [-x | -u | -w FILE] [-s SPEED] [-r RULES] [-e EXCEPTIONS] [-d DIPHONE_DIR] [TEXT...]\n"
    "  Speaks Portuguese text (arguments, or standard input) as the program does:\n"
    "  numbers in recorded words, punctuation pauses, words with the built-in voice.\n"
    "  -x       print the phoneme text\n"
    "  -u       print the unit names the synthesiser asks for and how each was found\n"
    "  -w FILE  write the built-in voice's speech of the text to a WAV file\n"
    "  -s N     speed 1 (slowest) to 5: the unit set and cuts of that speed\n"
    "  -r, -e   rule file and exceptions file (default: in the diphone folder)\n"
    "  -d       folder of the diphone database, rules and exceptions\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances the loop's own `i`, so the value is not parsed again. It is taken as it stands: "-w
    // -x" names the file "-x".
    auto value = [&](std::string& target) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      target = args[++i];
      return true;
    };
    if (arg == "-x") {
      options.mode = Mode::Phonemes;
    } else if (arg == "-u") {
      options.mode = Mode::Units;
    } else if (arg == "-w") {
      options.mode = Mode::WaveFile;
      if (!value(options.waveFile)) return std::nullopt;
    } else if (arg == "-s") {
      std::string speed;
      if (!value(speed)) return std::nullopt;
      // One digit exactly, so "10" and "0" are refused; 0 is left to mean the configured speed.
      if (speed.size() != 1 || speed[0] < '1' || speed[0] > '5') {
        error = "the speed (-s) is a number from 1 to 5";
        return std::nullopt;
      }
      options.speed = speed[0] - '0';
    } else if (arg == "-r") {
      if (!value(options.rulesFile)) return std::nullopt;
    } else if (arg == "-e") {
      if (!value(options.exceptionsFile)) return std::nullopt;
    } else if (arg == "-d") {
      if (!value(options.diphoneFolder)) return std::nullopt;
    } else if (arg == "--") {
      // The rest is text even with a leading dash: "-x -- -u" gives the single word "-u".
      options.words.insert(options.words.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      // A lone "-" lands here too, since the test above needs a second character.
      options.words.push_back(arg);
    }
  }
  return options;
}

}  // namespace zb::say
