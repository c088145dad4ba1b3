// Speaking a text with the built-in voice: the text is consumed from the
// front piece by piece (zeros, numbers, word runs, single characters), each
// piece spoken to its end before the next, and a waiting key ends it all.
#include <ostream>
#include <string>

#include "console/console.h"
#include "platform/char_classes.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/letter_rules.h"
#include "tradutor/number_speaker.h"

namespace zb {

namespace {

// Longer digit runs are read out digit by digit (phone numbers, codes).
constexpr size_t kSpelledNumberLength = 7;
// The rules see at most this many characters of one word run.
constexpr size_t kMaxWordRun = 999;
// After this many repeats of one character a click stands for the rest.
constexpr int32_t kMaxRepeats = 3;

using chars::IsDigit;
using chars::IsSpokenLetter;
uint8_t At(std::string_view text, size_t i) {
  return i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

template <typename Predicate>
size_t RunLength(std::string_view text, Predicate inRun) {
  size_t n = 0;
  while (n < text.size() && inRun(static_cast<uint8_t>(text[n]))) ++n;
  return n;
}

}  // namespace

struct SpeechFrontEnd::PieceState {
  uint8_t last = ' ';
  int32_t repeats = 0;
};

void SpeechFrontEnd::WriteSpoken(std::string_view text) {
  console_.out().write(text.data(), static_cast<std::streamsize>(text.size()));
  console_.out().flush();
  SpeakText(text);
}

void SpeechFrontEnd::WriteLineSpoken(std::string_view text) {
  WriteSpoken(text);
  console_.out() << "\r\n" << std::flush;
}

void SpeechFrontEnd::SpeakText(std::string_view text) {
  Log("speak", text);
  // An engine that gave up hands speech back to the built-in voice.
  if (engineInUse_ && engine_.failed && engine_.failed()) engineInUse_ = false;
  if (engineInUse_ && engine_.speak) {
    SpeakWithEngine(text);
  } else {
    SpeakWithBuiltInVoice(text);
  }
}

void SpeechFrontEnd::SpeakWithEngine(std::string_view text) {
  WaitWhileBusy();
  if (console_.KeyWaiting()) return;
  engine_.speak(text);
  Log("engine", text);
  sounds_.MarkSpeechPending();
}

void SpeechFrontEnd::SpeakWithBuiltInVoice(std::string_view text) {
  std::string buffer(text);
  buffer += ' ';
  std::string_view rest(buffer);
  PieceState state;
  sounds_.ClearStopRequest();
  while (!sounds_.stopRequested() && !rest.empty()) {
    if (console_.KeyWaiting()) {
      sounds_.StopSpeech();
      return;
    }
    while (!rest.empty() && rest[0] == '0') {
      PlaySoundName("_zero");
      rest.remove_prefix(1);
    }
    uint8_t c = At(rest, 0);
    if (c >= '1' && c <= '9') {
      rest.remove_prefix(SpeakNumberRun(rest));
    } else if (chars::IsSpokenWordRunCharacter(c)) {
      rest.remove_prefix(SpeakWordRun(rest));
    } else if (!rest.empty()) {
      SpeakOtherCharacter(rest, state);
      rest.remove_prefix(1);
    }
  }
}

// A run of digits and hyphens: a number of up to six digits is told in
// words; longer runs and runs with a hyphen are spelled.
size_t SpeechFrontEnd::SpeakNumberRun(std::string_view rest) {
  size_t n = RunLength(rest, [](uint8_t c) { return IsDigit(c) || c == '-'; });
  std::string_view run = rest.substr(0, n);
  if (run.find('-') != std::string_view::npos || n >= kSpelledNumberLength) {
    SpellText(run);
  } else {
    std::string words = NumberSpeaker::NumberToWords(std::stoi(std::string(run)));
    Log("number", run);
    numberSpeaker_.SpeakNumber(words, 0);
  }
  return n;
}

// A run of letters and blanks goes through the letter-to-sound rules and the
// diphone voice; "www" alone is spelled. A hyphen joining two words is
// dropped so the second word follows as the next piece.
size_t SpeechFrontEnd::SpeakWordRun(std::string_view rest) {
  size_t n = RunLength(rest, chars::IsSpokenWordRunCharacter);
  std::string_view run = rest.substr(0, n);
  if (UpperCaseText(run) == "WWW") {
    SpellText(run);
  } else {
    // A lone blank (the one appended to every text) is not worth a log line.
    if (run.find_first_not_of(' ') != std::string_view::npos) Log("voice", run);
    phonemeBuffer_ = letterRules_.TextToPhonemes(run.substr(0, kMaxWordRun));
    diphoneVoice_.SynthesizeText(phonemeBuffer_, 0);
  }
  if (At(rest, n) == '-' && IsSpokenLetter(At(rest, n + 1))) ++n;
  return n;
}

void SpeechFrontEnd::SpeakOtherCharacter(std::string_view rest, PieceState& state) {
  uint8_t c = At(rest, 0);
  if (c == state.last) {
    ++state.repeats;
    if (state.repeats > kMaxRepeats) {
      Click();
      return;  // stands for a blank: nothing more is said
    }
  } else {
    state.repeats = 0;
    state.last = c;
  }
  if (c == '-') {
    uint8_t next = At(rest, 1);
    if (rest.size() < 3 || next == ' ' || next == '-') {
      PunctuationPause(rest);
    } else if (IsDigit(next)) {
      PlaySoundName("_MENOS");
    } else {
      SpeakCharSound(c);
    }
    return;
  }
  if (rest.starts_with("://")) {
    SpellText(":");
    return;
  }
  switch (c) {
    case '(': case ')': case ',': case '.': case ':': case ';':
      PunctuationPause(rest);
      break;
    case ' ': case '\t':
      break;
    default:
      if (!console_.KeyWaiting()) SpeakCharSound(c);
  }
}

// The punctuation's own sound, then its pause (in ms); a comma, hyphen or
// full stop pauses only when a blank follows it.
void SpeechFrontEnd::PunctuationPause(std::string_view rest) {
  if (console_.KeyWaiting()) return;
  WaitWhileBusy();
  uint8_t c = At(rest, 0);
  bool blankFollows = At(rest, 1) == ' ';
  SpeakCharSound(c);
  switch (c) {
    case '(': case ')': case ':': case ';':
      PauseUnlessKey(static_cast<uint32_t>(std::max(pauseColon_, 0)));
      break;
    case ',': case '-':
      if (blankFollows) PauseUnlessKey(static_cast<uint32_t>(std::max(pauseComma_, 0)));
      break;
    case '.':
      if (blankFollows) PauseUnlessKey(static_cast<uint32_t>(std::max(pausePeriod_, 0)));
      break;
    default:
      break;
  }
}

void SpeechFrontEnd::SpellText(std::string_view text) {
  Log("spell", text);
  for (char c : text) {
    if (console_.KeyWaiting()) return;
    SpeakCharSound(static_cast<uint8_t>(c));
  }
}

std::string SpeechFrontEnd::UpperCaseText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    auto byte = static_cast<uint8_t>(c);
    if ((byte >= 'a' && byte <= 'z') || byte >= 224) c = static_cast<char>(byte - 32);
  }
  return upper;
}

}  // namespace zb
