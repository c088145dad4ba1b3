/*
 * Plays numbers, times and dates by two routes. The words of a number become file names, and the
 * samples of those files are gathered behind one reserved header and played as a single wave;
 * weekdays, months and words such as "_horas" go to the sink by name. SpeakTimeOf and SpeakDateOf
 * alternate between the routes, and because both kinds of sink call wait, the pieces are heard in
 * the order of the calls. The buffer and its count are locals of SpeakNumber and
 * PlayWordRecordings, passed down by reference, so no samples carry over between numbers.
 */
#include "tradutor/number_speaker.h"

#include <algorithm>
#include <cstring>

#include "platform/text_encoding.h"
#include "tradutor/join.h"
#include "tradutor/wave_image.h"

namespace zb {
namespace {

constexpr size_t kMaxSoundName = 8;  // "_" plus the word, 8.3 file names

// Sunday comes first, so the result of WeekdayOf is the index.
const char* const kWeekdayNames[7] = {"Domingo", "Segunda", "Terca", "Quarta",
                                      "Quinta",  "Sexta",   "Sabado"};
// The empty entry 0 lets a month number from 1 to 12 be the index.
const char* const kMonthNames[13] = {"",        "Janeiro",  "Fevereiro", "Marco",  "Abril",
                                     "Maio",    "Junho",    "Julho",     "Agosto", "Setembro",
                                     "Outubro", "Novembro", "Dezembro"};

// The nasal vowels the number words carry, as their code page 1252 bytes.
struct NasalLetters {
  char aTilde = Utf8ToCp1252("ã")[0];
  char oTilde = Utf8ToCp1252("õ")[0];
};

const NasalLetters& Nasals() {
  static const NasalLetters nasals;
  return nasals;
}

// Recordings are named without accents: "milhão" has to lead to "_milhao".
std::string PlainWord(std::string_view word) {
  std::string plain(word);
  for (char& c : plain) {
    if (c == Nasals().aTilde) c = 'a';
    if (c == Nasals().oTilde) c = 'o';
  }
  return plain;
}

}  // namespace

NumberSpeaker::NumberSpeaker(SoundSink& sink, FileCache& recordings,
                             const std::string& lettersFolder, const Clock& clock)
    : sink_(sink), recordings_(recordings), lettersFolder_(lettersFolder), clock_(clock) {}

// "dezesseis" and "dezessete" would both cut to "_dezesse".
std::string NumberSpeaker::WordSoundName(std::string_view word, bool feminineLast) {
  std::string plain = PlainWord(word);
  if (plain == "dezessete") plain = "dezeset";
  std::string name = Join("_", plain).substr(0, kMaxSoundName);
  if (feminineLast && name == "_um") name = "_uma";
  if (feminineLast && name == "_dois") name = "_duas";
  return name;
}

void NumberSpeaker::PlayBuffer(std::vector<uint8_t>& buffer, size_t& gathered) {
  if (gathered == 0) return;
  // The header can only be written now, when the byte count is final; it fills the 44 bytes kept
  // free before the samples.
  WriteVoiceWaveHeader(buffer.data(), static_cast<uint32_t>(gathered));
  sink_.PlayWaveAndWait(buffer.data(), kWaveHeaderSize + gathered);
  while (sink_.SpeechBusy()) sink_.WaitMessage();
  gathered = 0;
}

// A file shorter than its 44-byte header has no samples and is skipped. A
// file whose samples alone exceed the buffer is played by itself, in parts
// of 30 000 samples, after what was gathered before it.
void NumberSpeaker::AddWordFile(const std::string& name, std::vector<uint8_t>& buffer,
                                size_t& gathered) {
  // A slash would turn the word into a path, so such a word is passed over in silence.
  if (name.find('/') != std::string::npos) return;
  const CachedFile file = recordings_.Read(lettersFolder_ + name + ".wav");
  if (file.contents) AddWordRecording(*file.contents, buffer, gathered);
}

void NumberSpeaker::AddWordRecording(std::string_view recording, std::vector<uint8_t>& buffer,
                                     size_t& gathered) {
  if (recording.size() <= kWaveHeaderSize) return;
  std::string_view left = recording.substr(kWaveHeaderSize);
  // Playing early keeps a word whole: with 25 000 bytes gathered and 8 000 to add, the 25 000 are
  // played and the word starts an empty buffer.
  if (gathered + left.size() > kBufferSamples) PlayBuffer(buffer, gathered);
  // A recording of 70 000 bytes is played as two full buffers, and its last 10 000 stay gathered
  // for the words that follow. There is room at each pass, because a full buffer is played before
  // more is copied.
  while (!left.empty()) {
    const size_t part = std::min(left.size(), kBufferSamples - gathered);
    std::memcpy(buffer.data() + kWaveHeaderSize + gathered, left.data(), part);
    gathered += part;
    left.remove_prefix(part);
    if (!left.empty()) PlayBuffer(buffer, gathered);
  }
}

void NumberSpeaker::PlayWordRecordings(const std::vector<std::string_view>& recordings) {
  std::vector<uint8_t> buffer(kWaveHeaderSize + kBufferSamples);
  size_t gathered = 0;
  for (std::string_view recording : recordings) AddWordRecording(recording, buffer, gathered);
  // The last samples are still waiting in the buffer here; without this call they would not be
  // heard.
  PlayBuffer(buffer, gathered);
}

void NumberSpeaker::Note(std::string_view kind, std::string_view text) {
  // Calling an empty std::function throws, and the log is optional.
  if (spokenLog_) spokenLog_(kind, text);
}

void NumberSpeaker::PlayNamed(std::string_view name) {
  Note("sound", name);
  sink_.PlaySoundName(name);
}

void NumberSpeaker::SpeakNumber(std::string_view words, uint8_t feminine) {
  const size_t last = words.find_last_not_of(' ');
  // The log gets the words without the blank that a scale word leaves at the end; a text of blanks
  // only is logged as empty.
  Note("words", last == std::string_view::npos ? std::string_view() : words.substr(0, last + 1));
  std::vector<uint8_t> buffer(kWaveHeaderSize + kBufferSamples);
  size_t gathered = 0;
  size_t position = 0;
  while (position < words.size()) {
    if (words[position] == ' ') {
      ++position;
      continue;
    }
    size_t end = std::min(words.find(' ', position), words.size());
    // Only a word that touches the end of the text can be feminine: 21 ends in "_uma", while in
    // "dois mil " neither word qualifies.
    bool lastInText = end == words.size();
    std::string name = WordSoundName(words.substr(position, end - position),
                                     feminine == 1 && lastInText);
    AddWordFile(name, buffer, gathered);
    position = end;
  }
  PlayBuffer(buffer, gathered);
}

void NumberSpeaker::SpeakNumberOf(int32_t value, uint8_t feminine) {
  SpeakNumber(NumberToWords(value), feminine);
}

void NumberSpeaker::SpeakTimeOf(uint16_t hour, uint16_t minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(hour), static_cast<unsigned>(minute));
  Note("time", text);
  // Hours are feminine and minutes masculine: 21:02 gives "vinte e uma", "_horas", "dois",
  // "_minutos".
  SpeakNumberOf(hour, 1);
  PlayNamed(hour > 1 ? "_horas" : "_hora");
  if (minute == 0) return;
  SpeakNumberOf(minute, 0);
  PlayNamed(minute > 1 ? "_minutos" : "_minuto");
}

// Sakamoto's method on the proleptic Gregorian calendar; 0 is Sunday.
int32_t NumberSpeaker::WeekdayOf(uint16_t day, uint16_t month, uint16_t year) {
  static const int kMonthOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 0;
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year. For 15/12/2026 the sum is 2026 + 506 - 20 + 5 + 4 + 15 = 2536, and the remainder
  // 2 is Tuesday.
  int y = year - (month < 3 ? 1 : 0);
  int weekday = (y + y / 4 - y / 100 + y / 400 + kMonthOffsets[month - 1] + day) % 7;
  return weekday < 0 ? weekday + 7 : weekday;
}

// A year before 2000 is told by its last two digits only.
void NumberSpeaker::SpeakDateOf(uint16_t day, uint16_t month, uint16_t year) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04u", static_cast<unsigned>(day), static_cast<unsigned>(month),
                static_cast<unsigned>(year));
  Note("date", text);
  PlayNamed(Join("_", kWeekdayNames[WeekdayOf(day, month, year)]));
  // The first of the month is told as an ordinal, whose name is already cut to 8 characters.
  if (day == 1)
    PlayNamed("_primeir");
  else
    SpeakNumberOf(day, 0);
  PlayNamed("_de");
  if (month >= 1 && month <= 12)
    PlayNamed(Join("_", kMonthNames[month]).substr(0, 8));
  PlayNamed("_de");
  // 2026 is told as "dois mil", "_e", "vinte e seis"; 2000 stops after "dois mil", and 1999 gives
  // only "noventa e nove".
  if (year >= 2000) SpeakNumberOf(2000, 0);
  if (year > 2000) PlayNamed("_e");
  if (year % 100 != 0) SpeakNumberOf(year % 100, 0);
}

void NumberSpeaker::SpeakTime() {
  // One reading of the clock serves both values, so the hour and the minute belong to the same
  // moment.
  LocalDateTime now = clock_.Local();
  SpeakTimeOf(now.hour, now.minute);
}

void NumberSpeaker::SpeakDate() {
  LocalDateTime now = clock_.Local();
  SpeakDateOf(now.day, now.month, now.year);
}

}  // namespace zb
