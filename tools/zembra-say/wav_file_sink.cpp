/*
 * Joins the samples of successive wave images in memory and saves them behind one header, so that
 * many played images become a single file.
 */
#include "tools/zembra-say/wav_file_sink.h"

#include <fstream>

#include "tradutor/wave_image.h"

namespace zb::say {

void WavFileSink::PlayWaveAndWait(const uint8_t* image, size_t size) {
  // Each image's own header is dropped; an image with nothing behind it adds nothing.
  if (size > kWaveImageHeaderSize)
    samples_.insert(samples_.end(), image + kWaveImageHeaderSize, image + size);
}

bool WavFileSink::Write(const std::string& path) const {
  uint8_t header[kWaveImageHeaderSize];
  WriteVoiceWaveHeader(header, static_cast<uint32_t>(samples_.size()));
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(header), sizeof header);
  file.write(reinterpret_cast<const char*>(samples_.data()), static_cast<long>(samples_.size()));
  return static_cast<bool>(file);
}

}  // namespace zb::say
