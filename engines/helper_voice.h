#pragma once
// A speech engine that runs in our helper process, as the adapters use it
// on the main thread: started and restarted, given settings and texts,
// cancelled; its frames turned into the adapters' notifications (a text
// started, a text finished, our audio started and stopped). When the helper
// sends samples (espeak-ng), they are played by our own audio output, or
// written to a WAV file, so a key silences them like any other sound.
//
// A helper that crashes, hangs or never ends a text costs only the text it
// was speaking: that text counts as finished, is kept as lost (the voice
// that takes over speaks it), and the next text starts a new helper. After
// kMaxFailures failures within kFailureWindow, in a row or not, the voice
// reports itself failed.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/failure_window.h"
#include "engines/helper_process.h"
#include "engines/helper_protocol.h"

namespace zb {

class Platform;
class WaveOut;

// What the adapters hear from their engine (the notification sinks).
struct VoiceNotices {
  std::function<void()> textStarted;
  std::function<void()> textDone;
  std::function<void()> audioStarted;
  std::function<void()> audioStopped;
};

class HelperVoice {
 public:
  static constexpr int kMaxFailures = FailureWindow::kMaxFailures;
  static constexpr std::chrono::seconds kFailureWindow = FailureWindow::kWindow;
  // A text still in progress this long after it came first in line is ended
  // as a failure: several times what the slowest voice takes to say it.
  static constexpr std::chrono::milliseconds kTextTimeBase{5000};
  static constexpr std::chrono::milliseconds kTextTimePerByte{300};
  // How long a start waits for the helper to reach its engine, and then
  // for the engine's voice list.
  static constexpr std::chrono::milliseconds kStartLimit{1000};
  static constexpr std::chrono::milliseconds kReadyLimit{5000};

  // `engine` is the helper's argument: "espeak" or "speechd"; `program` the
  // helper program the configuration names (ZEMBRA_SPEECH_HELPER, else the
  // layout's).
  HelperVoice(Platform& platform, WaveOut& waveOut, std::string engine, std::string program);
  ~HelperVoice();
  HelperVoice(const HelperVoice&) = delete;
  HelperVoice& operator=(const HelperVoice&) = delete;

  // Starts the helper and waits (at most kStartLimit) for its voice list.
  // With `outputFile`, samples go to that WAV file instead of the audio.
  bool Start(const std::string& outputFile);
  void Shutdown();
  const std::vector<helper::VoiceEntry>& voices() const { return ready_.voices; }
  // Remembered, and given again to every restarted helper.
  void Configure(const helper::SettingsInfo& settings);
  // Hands over a UTF-8 text; false when the voice has failed or the
  // helper cannot be (re)started. `original` is the text as the program
  // had it: what TakeLostTexts gives back when the text is lost.
  bool Speak(std::string_view utf8, std::string_view original = {});
  // The texts handed over that were never finished (the helper ended or
  // was ended with them, or could not take them), oldest first; forgotten
  // once taken. Cancelled texts are not lost.
  std::vector<std::string> TakeLostTexts();
  // Drops every text handed over and every sample not yet played.
  void Cancel();
  // Main thread: takes the helper's news and feeds the audio output.
  void Process();
  // Blocks (real time) until the helper has news, at most `limit`.
  void WaitForNews(std::chrono::milliseconds limit);

  bool TextsInFlight() const { return !inFlight_.empty(); }
  // Samples received and not yet handed to the audio output (a key waiting
  // holds them back): still speech to come, which a stop must drop.
  bool SamplesWaiting() const { return !samples_.empty(); }
  bool TextsNotBegun() const;
  bool audioActive() const { return audioActive_; }
  bool failed() const { return failed_; }
  bool started() const { return started_; }
  // The running helper's process id (tests end it on purpose), or -1.
  pid_t helperPid() const;
  // The last text handed to the helper, as it was sent (UTF-8).
  const std::string& lastSent() const { return lastSent_; }

  // Who hears the voice's notifications (replaces every earlier sink).
  void SetNotices(VoiceNotices notices) { notices_ = std::move(notices); }
  // How long a helper may work without progress before the watchdog ends
  // it; taken by the next helper started (tests shorten it).
  void SetHangLimit(std::chrono::milliseconds limit) { hangLimit_ = limit; }
  // How long a text may take (tests shorten it): `base` plus `perByte` for
  // each byte of the text.
  void SetTextTimeLimit(std::chrono::milliseconds base, std::chrono::milliseconds perByte) {
    textTimeBase_ = base;
    textTimePerByte_ = perByte;
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Text {
    uint32_t id;
    bool begun;
    std::string original;
    size_t bytes;
  };
  bool Launch();
  void Handle(helper::Frame& frame);
  void HandleHelperEnd();
  void TextEnded(uint32_t id, bool spoken);
  void QueueSamples(std::string&& bytes);
  void FeedAudio();
  void DropSamples();
  void ReleaseSamples(size_t bytes);
  void NoteFailure();
  void Lose(std::string_view original);
  // Starts the time limit of the first text in line.
  void TimeFrontText();
  void EndOverlongText();
  void FinishFile();

  Platform& platform_;
  WaveOut& waveOut_;
  std::string engine_;
  std::string program_;
  VoiceNotices notices_;
  std::chrono::milliseconds hangLimit_{4000};
  std::chrono::milliseconds textTimeBase_{kTextTimeBase};
  std::chrono::milliseconds textTimePerByte_{kTextTimePerByte};
  Clock::time_point frontDeadline_{};
  std::unique_ptr<HelperProcess> process_;
  helper::ReadyInfo ready_;
  helper::SettingsInfo settings_;
  bool started_ = false;
  bool failed_ = false;
  FailureWindow failures_;
  std::vector<std::string> lost_;
  uint32_t nextId_ = 1;
  uint32_t cancelledUpTo_ = 0;
  std::deque<Text> inFlight_;
  std::deque<std::string> samples_;
  size_t sampleOffset_ = 0;  // bytes of samples_.front() already played
  std::vector<uint8_t> staging_;
  bool audioActive_ = false;
  bool processing_ = false;
  std::string lastSent_;
  std::string outputFile_;
  std::ofstream file_;
  uint64_t fileBytes_ = 0;
};

}  // namespace zb
