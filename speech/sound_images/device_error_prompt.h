#pragma once
// Shows an error of the sound device to the player: its text on the screen,
// then a line read, so the player acknowledges it with Enter. It needs only
// the text streams bound to the screen.
#include <cstdint>
#include <iosfwd>

#include "audio/wave_out.h"

namespace zb {

class DeviceErrorPrompt : public DeviceErrorListener {
 public:
  // Listens to `waveOut` for as long as it lives.
  DeviceErrorPrompt(std::ostream& out, std::istream& in, WaveOut& waveOut);
  ~DeviceErrorPrompt();
  DeviceErrorPrompt(const DeviceErrorPrompt&) = delete;
  DeviceErrorPrompt& operator=(const DeviceErrorPrompt&) = delete;

  void DeviceError(int32_t code) override;

 private:
  std::ostream& out_;
  std::istream& in_;
  WaveOut& waveOut_;
};

}  // namespace zb
