/*
 * Prints the text for a device error code and then holds the caller until a line of input arrives
 * or the input ends.
 */
#include "speech/sound_images/device_error_prompt.h"

#include <istream>
#include <ostream>
#include <string>

namespace zb {

namespace {

struct DeviceErrorText {
  int32_t code;
  const char* text;
};

// The device's own texts, as players of the program have always seen them.
constexpr DeviceErrorText kDeviceErrorTexts[] = {
    {5, "Specified device handle is invalid."},
    {6, "No device driver is present."},
    {7, "Unable to allocate or lock memory."},
    {33, "The data block pointed to by the pwh parameter is still in queue"},
};

}  // namespace

DeviceErrorPrompt::DeviceErrorPrompt(std::ostream& out, std::istream& in, WaveOut& waveOut)
    : out_(out), in_(in), waveOut_(waveOut) {
  waveOut_.SetDeviceErrorListener(this);
}

// Unregistering keeps `waveOut_` from calling a destroyed listener, so the wave output must
// outlive this object.
DeviceErrorPrompt::~DeviceErrorPrompt() { waveOut_.SetDeviceErrorListener(nullptr); }

void DeviceErrorPrompt::DeviceError(int32_t code) {
  for (const DeviceErrorText& entry : kDeviceErrorTexts) {
    if (entry.code == code) out_ << entry.text << std::flush;
  }
  // The typed line is discarded. A code with no table entry prints nothing but still waits here.
  std::string line;
  std::getline(in_, line);
}

}  // namespace zb
