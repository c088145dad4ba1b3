#pragma once
// Shows an error of the sound device to the player: its text on the screen,
// then a line read, so the player acknowledges it with Enter.
#include <cstdint>

#include "audio/wave_out.h"

namespace zb {

class Console;

class DeviceErrorPrompt : public DeviceErrorListener {
 public:
  // Listens to `waveOut` for as long as it lives.
  DeviceErrorPrompt(Console& console, WaveOut& waveOut);
  ~DeviceErrorPrompt();
  DeviceErrorPrompt(const DeviceErrorPrompt&) = delete;
  DeviceErrorPrompt& operator=(const DeviceErrorPrompt&) = delete;

  void DeviceError(int32_t code) override;

 private:
  Console& console_;
  WaveOut& waveOut_;
};

}  // namespace zb
