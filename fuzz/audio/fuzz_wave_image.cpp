// Feeds arbitrary bytes to the voice files' sample finder and to the
// in-memory image parser, then cuts the samples it finds the way playback
// would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/drop_periods.h"
#include "audio/riff.h"
#include "audio/wave_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::string_view voiceSamples = zb::WaveSamples(file);
  if (!voiceSamples.empty() && voiceSamples.data() + voiceSamples.size() > file.data() + size)
    __builtin_trap();
  zb::WaveImageView view;
  if (!zb::ParseWaveImage(data, size, view)) return 0;
  std::vector<uint8_t> samples(view.data, view.data + std::min<size_t>(view.dataLength, 65534));
  const zb::PeriodCut cut = view.format.sampleRate == 11025 ? zb::PeriodCut{200, 80, 50}
                                                             : zb::PeriodCut{800, 320, 200};
  zb::DropPeriods(samples.data(), samples.size(), view.format.bitsPerSample, cut);
  return 0;
}
