#pragma once
// Numbers, the time of day and the date told in recorded Portuguese words:
// one WAV file per word ("_" plus the word cut to 8 characters) in the
// voice's letters folder. The words of a number are gathered into one sound
// so they are heard without gaps.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/file_cache.h"
#include "platform/platform.h"
#include "tradutor/sound_sink.h"

namespace zb {

class NumberSpeaker {
 public:
  static constexpr size_t kBufferSamples = 30000;
  static constexpr size_t kWaveHeaderSize = 44;

  // `lettersFolder` is the voice's voiceLettersFolder (read at each call, so
  // a reopened voice is followed) and `recordings` the voice's cache of its
  // recorded sounds, so a word file is opened once, not once per number; the
  // clock gives the time and the date.
  NumberSpeaker(SoundSink& sink, FileCache& recordings, const std::string& lettersFolder,
                const Clock& clock);

  // Words for 0 .. 2 147 483 647, single blanks between them; may end in a
  // blank after a scale word. Negative values give "zero".
  static std::string NumberToWords(int32_t value);
  // Plays the word files of the blank-separated words; with `feminine` 1 the
  // last word takes its feminine form ("_uma", "_duas").
  void SpeakNumber(std::string_view words, uint8_t feminine);
  void SpeakTimeOf(uint16_t hour, uint16_t minute);
  void SpeakDateOf(uint16_t day, uint16_t month, uint16_t year);
  static int32_t WeekdayOf(uint16_t day, uint16_t month, uint16_t year);
  void SpeakTime();
  void SpeakDate();

  // Internal steps, public for tests.
  // `hundredJoined` is set when a hundreds word is joined with " e " to the
  // rest of the group ("duzentos e cinquenta").
  static std::string GroupToWords(std::string_view group, bool* hundredJoined = nullptr);
  static std::string GroupWithScale(std::string_view digits15, int32_t group,
                                    bool* hundredJoined = nullptr);
  // The file name (without ".wav") SpeakNumber plays for one word.
  static std::string WordSoundName(std::string_view word, bool feminineLast);
  // Plays word recordings (whole WAV files' bytes) as SpeakNumber plays the
  // files it reads.
  void PlayWordRecordings(const std::vector<std::string_view>& recordings);

  // Told what is about to be played, for a record of the speech: ("words",
  // the words of a number), ("sound", a recorded word's name), ("time",
  // "13:05") and ("date", "15/12/2026") before the time and the date.
  void SetSpokenLog(std::function<void(std::string_view kind, std::string_view text)> log) {
    spokenLog_ = std::move(log);
  }

 private:
  std::function<void(std::string_view kind, std::string_view text)> spokenLog_;
  void PlayNamed(std::string_view name);
  void Note(std::string_view kind, std::string_view text);
  void PlayBuffer(std::vector<uint8_t>& buffer, size_t& gathered);
  void SpeakNumberOf(int32_t value, uint8_t feminine);
  void AddWordFile(const std::string& name, std::vector<uint8_t>& buffer, size_t& gathered);
  void AddWordRecording(std::string_view recording, std::vector<uint8_t>& buffer,
                        size_t& gathered);

  SoundSink& sink_;
  FileCache& recordings_;
  const std::string& lettersFolder_;
  const Clock& clock_;
};

}  // namespace zb
