#include "engines/helper_voice.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "audio/wave_file_reader.h"
#include "audio/wave_out.h"
#include "platform/platform.h"
#include "engines/engine_messages.h"
#include "audio/riff.h"

namespace zb {

namespace {

constexpr uint16_t kSampleBits = 16;
constexpr size_t kWaveHeaderSize = kWaveImageHeaderSize;

}  // namespace

HelperVoice::HelperVoice(Platform& platform, WaveOut& waveOut, std::string engine,
                         std::string program)
    : platform_(platform),
      waveOut_(waveOut),
      engine_(std::move(engine)),
      program_(std::move(program)) {}

HelperVoice::~HelperVoice() { Shutdown(); }

bool HelperVoice::Launch() {
  HelperOptions options;
  options.program = program_;
  options.engine = engine_;
  options.hangLimit = hangLimit_;
  Platform* platform = &platform_;
  options.wake = [platform] { PostEngineMessage(*platform); };
  process_ = std::make_unique<HelperProcess>(std::move(options));
  if (!process_->Spawn()) {
    process_.reset();
    return false;
  }
  // The helper says Alive once its engine is reached (the daemon answered),
  // then Ready with the voice list, which may take longer to gather.
  auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  bool reached = false;
  std::deque<helper::Frame> frames;
  while (std::chrono::steady_clock::now() < deadline) {
    process_->WaitForNews(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
    const bool ended = process_->Take(frames);
    while (!frames.empty() && frames.front().type == helper::FrameType::Alive) {
      frames.pop_front();
      if (!reached) deadline = std::chrono::steady_clock::now() + kReadyLimit;
      reached = true;
    }
    if (!frames.empty() || ended) break;
  }
  if (frames.empty() || frames.front().type != helper::FrameType::Ready ||
      !helper::DecodeReady(frames.front().payload, ready_)) {
    // A helper that is not ready in time gets no grace to quit.
    process_->Kill();
    process_->Stop();
    process_.reset();
    return false;
  }
  if (!settings_.voice.empty() || settings_.rate != 0 || settings_.pitch != 0) {
    process_->Send(helper::FrameType::Settings, 0, helper::EncodeSettings(settings_));
  }
  return true;
}

bool HelperVoice::Start(const std::string& outputFile) {
  Shutdown();
  failed_ = false;
  failures_.Clear();
  lost_.clear();
  settings_ = {};
  if (!Launch()) return false;
  outputFile_ = outputFile;
  if (!outputFile_.empty()) {
    file_.open(outputFile_, std::ios::binary | std::ios::trunc);
    if (!file_) {
      Shutdown();
      return false;
    }
    file_.write(std::string(kWaveHeaderSize, '\0').data(), kWaveHeaderSize);
    fileBytes_ = 0;
  }
  started_ = true;
  return true;
}

void HelperVoice::Shutdown() {
  if (process_) {
    process_->Stop();
    process_.reset();
  }
  DropSamples();
  inFlight_.clear();
  if (audioActive_) {
    audioActive_ = false;
    if (notices_.audioStopped) notices_.audioStopped();
  }
  FinishFile();
  started_ = false;
}

void HelperVoice::Configure(const helper::SettingsInfo& settings) {
  settings_ = settings;
  if (process_) process_->Send(helper::FrameType::Settings, 0, helper::EncodeSettings(settings_));
}

bool HelperVoice::Speak(std::string_view utf8, std::string_view original) {
  if (!started_) return false;
  if (failed_) {
    Lose(original);
    return false;
  }
  Process();
  if (!process_ || !process_->running()) {
    if (process_) HandleHelperEnd();
    if (failed_ || !Launch()) {
      if (!failed_) NoteFailure();
      Lose(original);
      return false;
    }
  }
  const uint32_t id = nextId_++;
  if (!process_->Send(helper::FrameType::Speak, id, utf8)) {
    // The helper is being ended: the text is lost with it.
    Lose(original);
    return false;
  }
  lastSent_.assign(utf8);
  inFlight_.push_back({id, false, std::string(original), utf8.size()});
  if (inFlight_.size() == 1) TimeFrontText();
  process_->SetWorking(true);
  return true;
}

std::vector<std::string> HelperVoice::TakeLostTexts() {
  std::vector<std::string> lost;
  lost.swap(lost_);
  return lost;
}

void HelperVoice::Lose(std::string_view original) {
  if (!original.empty()) lost_.emplace_back(original);
}

void HelperVoice::TimeFrontText() {
  if (inFlight_.empty()) return;
  frontDeadline_ = Clock::now() + textTimeBase_ +
                   textTimePerByte_ * static_cast<int64_t>(inFlight_.front().bytes);
}

// A helper that keeps a text going for ever (Alive after Alive, or samples
// without end) is ended like one that hangs.
void HelperVoice::EndOverlongText() {
  if (inFlight_.empty() || !process_ || Clock::now() < frontDeadline_) return;
  process_->Kill();
  HandleHelperEnd();
}

void HelperVoice::Cancel() {
  cancelledUpTo_ = nextId_ - 1;
  if (process_ && process_->running()) process_->Send(helper::FrameType::Cancel, cancelledUpTo_);
  inFlight_.clear();
  if (process_) process_->SetWorking(false);
  DropSamples();
  if (audioActive_) {
    audioActive_ = false;
    if (notices_.audioStopped) notices_.audioStopped();
  }
}

void HelperVoice::WaitForNews(std::chrono::milliseconds limit) {
  if (process_) process_->WaitForNews(limit);
}

bool HelperVoice::TextsNotBegun() const {
  return std::any_of(inFlight_.begin(), inFlight_.end(), [](const Text& t) { return !t.begun; });
}

pid_t HelperVoice::helperPid() const {
  return process_ && process_->running() ? process_->pid() : -1;
}

// Samples already received keep playing after their helper has ended.
void HelperVoice::Process() {
  if (processing_) return;
  processing_ = true;
  if (process_) {
    std::deque<helper::Frame> frames;
    const bool ended = process_->Take(frames);
    for (helper::Frame& frame : frames) Handle(frame);
    if (ended) {
      HandleHelperEnd();
    } else {
      EndOverlongText();
    }
  }
  FeedAudio();
  processing_ = false;
}

void HelperVoice::Handle(helper::Frame& frame) {
  const bool stale = frame.id <= cancelledUpTo_;
  switch (frame.type) {
    case helper::FrameType::Begin:
      if (stale) return;
      for (Text& text : inFlight_) {
        if (text.id == frame.id && !text.begun) {
          text.begun = true;
          if (notices_.textStarted) notices_.textStarted();
        }
      }
      return;
    case helper::FrameType::Samples:
      if (stale) {
        ReleaseSamples(frame.payload.size());
      } else {
        QueueSamples(std::move(frame.payload));
      }
      return;
    case helper::FrameType::End:
      if (!stale) TextEnded(frame.id, true);
      return;
    default:
      return;
  }
}

void HelperVoice::TextEnded(uint32_t id, bool spoken) {
  auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                         [id](const Text& text) { return text.id == id; });
  if (it == inFlight_.end()) return;
  const bool begun = it->begun;
  const bool wasFront = it == inFlight_.begin();
  if (!spoken) Lose(it->original);
  inFlight_.erase(it);
  if (wasFront) TimeFrontText();
  if (begun && notices_.textDone) notices_.textDone();
  if (process_) process_->SetWorking(!inFlight_.empty());
}

// The helper crashed, hung or quit: every text it held counts as finished,
// and as lost.
void HelperVoice::HandleHelperEnd() {
  const bool lostText = !inFlight_.empty();
  while (!inFlight_.empty()) {
    const Text text = inFlight_.front();
    inFlight_.pop_front();
    Lose(text.original);
    if (text.begun && notices_.textDone) notices_.textDone();
  }
  process_->Stop();
  process_.reset();
  if (lostText || started_) NoteFailure();
}

void HelperVoice::NoteFailure() {
  if (failures_.Note()) failed_ = true;
}

void HelperVoice::QueueSamples(std::string&& bytes) {
  if (bytes.empty()) return;
  if (!outputFile_.empty()) {
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fileBytes_ += bytes.size();
    ReleaseSamples(bytes.size());
    return;
  }
  samples_.push_back(std::move(bytes));
}

// Samples of a helper that has ended stay playable; only a running helper
// waits for them to be taken.
void HelperVoice::ReleaseSamples(size_t bytes) {
  if (process_) process_->Release(bytes);
}

void HelperVoice::DropSamples() {
  size_t dropped = 0;
  for (const std::string& chunk : samples_) dropped += chunk.size();
  dropped -= sampleOffset_;
  samples_.clear();
  sampleOffset_ = 0;
  ReleaseSamples(dropped);
}

// Fills free slots of the audio output with what has arrived, as long as no
// other sound holds the device and no key waits to stop it. Called on every engine message and every
// returned slot, so the audio stays fed while any wait pumps messages.
void HelperVoice::FeedAudio() {
  // A key is about to stop this speech: the stop silences the device first
  // and asks the engine afterwards, and nothing may be queued in between.
  if (!samples_.empty() && waveOut_.KeyStops()) return;
  const int32_t limit = std::clamp(waveOut_.settings().maxQueued, 1, WaveOut::kSlotCount);
  const AudioFormat format{ready_.sampleRate, kSampleBits, 1};
  while (!samples_.empty() && waveOut_.queued() < limit) {
    if (!waveOut_.deviceOpen() || !(waveOut_.currentFormat() == format)) {
      if (waveOut_.queued() > 0) break;  // another sound is finishing first
      if (waveOut_.SetWaveFormat(format.sampleRate, format.bitsPerSample, 1) != 0) {
        DropSamples();  // no device: the text goes unheard rather than stuck
        break;
      }
    }
    staging_.clear();
    while (!samples_.empty() && staging_.size() < kPieceCapacity) {
      const std::string& chunk = samples_.front();
      const size_t take = std::min(chunk.size() - sampleOffset_, kPieceCapacity - staging_.size());
      staging_.insert(staging_.end(), chunk.begin() + static_cast<std::ptrdiff_t>(sampleOffset_),
                      chunk.begin() + static_cast<std::ptrdiff_t>(sampleOffset_ + take));
      sampleOffset_ += take;
      if (sampleOffset_ == chunk.size()) {
        samples_.pop_front();
        sampleOffset_ = 0;
      }
    }
    ReleaseSamples(staging_.size());
    if (!waveOut_.QueueWaveBuffer(staging_.data(), staging_.size())) break;
    if (!audioActive_) {
      audioActive_ = true;
      if (notices_.audioStarted) notices_.audioStarted();
    }
  }
  if (audioActive_ && samples_.empty() && waveOut_.queued() == 0) {
    audioActive_ = false;
    if (notices_.audioStopped) notices_.audioStopped();
  }
}

void HelperVoice::FinishFile() {
  if (!file_.is_open()) return;
  uint8_t header[kWaveHeaderSize];
  const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(fileBytes_, 0xFFFFFFD0u));
  MakeWaveHeader(header, length, ready_.sampleRate, kSampleBits, 1);
  file_.seekp(0);
  file_.write(reinterpret_cast<const char*>(header), kWaveHeaderSize);
  file_.close();
  outputFile_.clear();
}

}  // namespace zb
