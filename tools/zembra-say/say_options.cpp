/*
 * Turns a speech tool's command line into an Options value and brings text to code page 1252.
 * ParseOptions walks the arguments once, left to right, and gives up at the first error with a
 * message and no result. ToCp1252 has Utf8SequenceLength check the text sequence by sequence
 * before anything is converted.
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
    // Takes the next argument whatever it looks like, so "-w -x" names a file "-x". Advancing i
    // here keeps the loop from reading the value again as an option.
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
      // Exactly one digit passes, so "05" and "10" are refused, and a speed of 0 can only mean
      // that -s was not given.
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
      // Everything after "--" is text, even words that begin with a dash.
      options.words.insert(options.words.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      // A lone "-" is too short to be an option and counts as a word.
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      options.words.push_back(arg);
    }
  }
  return options;
}

namespace {

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not valid.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  // The lead byte's high bits give the length: 0xC3 shifted by 5 is 6, so 2 bytes; a continuation
  // byte such as 0x80 matches nothing and gives 0.
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                  : (lead >> 3) == 0x1E ? 4 : 0;
  // The size check must come before the loop reads the following bytes. Leads 0xC0 and 0xC1 could
  // only encode ASCII in overlong form, so they are refused.
  if (length == 0 || i + length > s.size() || (length == 2 && lead < 0xC2)) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string ToCp1252(std::string_view input) {
  bool nonAscii = false;
  for (size_t i = 0; i < input.size();) {
    size_t length = Utf8SequenceLength(input, i);
    // One bad sequence settles it for the whole text: a code page 1252 "é" is 0xE9, which as a
    // lead needs two continuation bytes, and a space after it fails that.
    if (length == 0) return std::string(input);  // not UTF-8: already code page 1252
    nonAscii |= length > 1;
    i += length;
  }
  return nonAscii ? Utf8ToCp1252(input) : std::string(input);
}

}  // namespace zb::say
