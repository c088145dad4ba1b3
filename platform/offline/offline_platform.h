#pragma once
// The platform of a tool that renders speech into a file: nothing is drawn,
// no key ever comes, the clipboard is empty, and the clock is simulated so
// that speech and its pauses are written as fast as they are made. The
// sound goes to a WaveFileAudioDevice (a WAV file, or nowhere). It loads no
// window system and opens no sound device.
#include <deque>
#include <memory>
#include <string>

#include "platform/offline/wave_file_audio.h"
#include "platform/platform.h"

namespace zb {

class OfflinePlatform : public Platform {
 public:
  // `outputRate`: the sample rate of the file.
  explicit OfflinePlatform(uint32_t outputRate);
  ~OfflinePlatform() override;

  Window& window() override;
  AudioDevice& audio() override { return audio_; }
  Clipboard& clipboard() override;
  Clock& clock() override;
  void PostEvent(const Event& event) override;
  bool PollEvent(Event& event) override;
  // No key will come: waiting lets the simulated time pass. Ten minutes of
  // it without any event can only be a wait for a key: ProgramExit{1}.
  void WaitEvent() override;
  void WaitEventFor(uint32_t milliseconds) override;
  Modifiers modifiers() const override { return {}; }
  bool ShowMessageBox(std::string_view, std::string_view) override { return false; }

  WaveFileAudioDevice& waveFile() { return audio_; }

 private:
  class NoWindow;
  class NoClipboard;
  class SimulatedClock;
  void Idle(uint32_t milliseconds);

  std::unique_ptr<NoWindow> window_;
  std::unique_ptr<NoClipboard> clipboard_;
  std::unique_ptr<SimulatedClock> clock_;
  std::deque<Event> queue_;
  uint64_t idleMs_ = 0;
  WaveFileAudioDevice audio_;
};

}  // namespace zb
