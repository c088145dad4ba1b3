// Speaking a text with the built-in voice: the text is split into pieces
// (zeros, numbers, word runs, single characters), each piece spoken to its
// end before the next, and a waiting key ends it all.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "engines/speech_engine.h"
#include "speech/front_end.h"
#include "speech/sound_images/sound_images.h"
#include "speech/spoken_pieces.h"
#include "tradutor/accent_table.h"
#include "tradutor/diphone_voice.h"
#include "tradutor/letter_rules.h"
#include "tradutor/number_speaker.h"

namespace zb {

namespace {

// The rules see at most this many characters of one word run.
constexpr size_t kMaxWordRun = 999;

}  // namespace

void SpeechFrontEnd::WriteSpoken(std::string_view text) {
  screen_.out().write(text.data(), static_cast<std::streamsize>(text.size()));
  screen_.out().flush();
  SpeakText(text);
}

void SpeechFrontEnd::WriteLineSpoken(std::string_view text) {
  WriteSpoken(text);
  screen_.out() << "\r\n" << std::flush;
}

void SpeechFrontEnd::SpeakText(std::string_view text) {
  Speaking([&] {
    history_.Add(text);
    SpeakUnrecorded(text);
  });
}

void SpeechFrontEnd::SpeakUnrecorded(std::string_view text) {
  Log("speak", text);
  // An engine that gave up hands speech back to the built-in voice.
  if (engineInUse_ && engine_ && engine_->EngineFailed()) engineInUse_ = false;
  if (engineInUse_ && engine_) {
    SpeakWithEngine(text);
  } else {
    SpeakLostTexts();
    SpeakWithBuiltInVoice(text);
  }
}

// A text the engine refuses at once is spoken with the built-in voice
// straight away; one it loses later, when the next wait finds it idle.
void SpeechFrontEnd::SpeakWithEngine(std::string_view text) {
  WaitWhileBusy();
  if (pump_.KeyWaiting() || sounds_.silenced()) return;
  engine_->EngineSpeak(text);
  Log("engine", text);
  sounds_.MarkSpeechPending();
  SpeakLostTexts();
}

// A key waiting drops them, as it would have cut them short.
void SpeechFrontEnd::SpeakLostTexts() {
  if (speakingLostTexts_ || !engine_) return;
  std::vector<std::string> lost = engine_->EngineTakeLostTexts();
  if (lost.empty()) return;
  speakingLostTexts_ = true;
  for (const std::string& text : lost) {
    if (pump_.KeyWaiting()) break;
    Log("lost", text);
    SpeakWithBuiltInVoice(text);
  }
  speakingLostTexts_ = false;
}

// A key is looked for before each piece, except between a run of zeros and
// the piece after it, which are said together.
void SpeechFrontEnd::SpeakWithBuiltInVoice(std::string_view text) {
  std::string buffer = WithTypographicAscii(text);
  buffer += ' ';
  std::vector<SpokenPiece> pieces;
  SplitSpokenText(buffer, pieces);
  sounds_.ClearStopRequest();
  bool afterZero = false;
  for (const SpokenPiece& piece : pieces) {
    if (!afterZero) {
      if (sounds_.stopRequested()) return;
      if (pump_.KeyWaiting()) {
        sounds_.StopSpeech();
        return;
      }
    }
    SayPiece(piece);
    afterZero = piece.kind == SpokenPieceKind::kZero;
  }
}

void SpeechFrontEnd::SayPiece(const SpokenPiece& piece) {
  const auto code = static_cast<uint8_t>(piece.text.front());
  switch (piece.kind) {
    case SpokenPieceKind::kZero: PlaySoundName("_zero"); break;
    case SpokenPieceKind::kNumber: SpeakNumber(piece.text); break;
    case SpokenPieceKind::kSpelled: SpellText(piece.text); break;
    case SpokenPieceKind::kWords: SpeakWords(piece.text); break;
    case SpokenPieceKind::kCharacter:
      if (!pump_.KeyWaiting()) SpeakCharSound(code);
      break;
    case SpokenPieceKind::kHyphen: SpeakCharSound(code); break;
    case SpokenPieceKind::kMinus: PlaySoundName("_MENOS"); break;
    case SpokenPieceKind::kPunctuation: PunctuationPause(code, piece.pause); break;
    case SpokenPieceKind::kClick: Click(); break;
    case SpokenPieceKind::kSilent: break;
  }
}

void SpeechFrontEnd::SpeakNumber(std::string_view digits) {
  std::string words = NumberSpeaker::NumberToWords(std::stoi(std::string(digits)));
  Log("number", digits);
  numberSpeaker_.SpeakNumber(words, 0);
}

void SpeechFrontEnd::SpeakWords(std::string_view run) {
  // A lone blank (the one appended to every text) is not worth a log line.
  if (run.find_first_not_of(' ') != std::string_view::npos) Log("voice", run);
  phonemeBuffer_ = letterRules_.TextToPhonemes(run.substr(0, kMaxWordRun));
  diphoneVoice_.SynthesizeText(phonemeBuffer_, 0);
}

// The punctuation's own sound, then its pause.
void SpeechFrontEnd::PunctuationPause(uint8_t code, SpokenPause pause) {
  if (pump_.KeyWaiting()) return;
  WaitWhileBusy();
  SpeakCharSound(code);
  switch (pause) {
    case SpokenPause::kColon: PauseUnlessKey(static_cast<uint32_t>(std::max(pauseColon_, 0))); break;
    case SpokenPause::kComma: PauseUnlessKey(static_cast<uint32_t>(std::max(pauseComma_, 0))); break;
    case SpokenPause::kPeriod: PauseUnlessKey(static_cast<uint32_t>(std::max(pausePeriod_, 0))); break;
    case SpokenPause::kNone: break;
  }
}

void SpeechFrontEnd::SpellText(std::string_view text) {
  Speaking([&] {
    Log("spell", text);
    for (char c : text) {
      if (pump_.KeyWaiting() || sounds_.silenced()) return;
      SpeakCharSound(static_cast<uint8_t>(c));
    }
  });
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
