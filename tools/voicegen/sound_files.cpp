/*
 * Writes byte samples to disk in two forms: a WAV file whose header comes from wave_image.h, and a
 * database whose index gives each unit's name, length and place in one shared sample file. The
 * File wrapper closes an opened stream on each way out.
 */
#include "tools/voicegen/sound_files.h"

#include <cstdio>
#include <memory>

#include "tradutor/wave_image.h"

namespace zb::voicegen {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File OpenForWriting(const std::string& path) { return File(std::fopen(path.c_str(), "wb"), std::fclose); }

// Low byte first: 300 in two bytes is stored as 44, 1.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool WriteWave8(const std::string& path, const std::vector<uint8_t>& samples) {
  uint8_t header[kWaveImageHeaderSize];
  WriteVoiceWaveHeader(header, static_cast<uint32_t>(samples.size()));
  File file = OpenForWriting(path);
  // The && chain stops at the first failure, so a null file never reaches fwrite and samples are
  // not written after a failed header.
  return file && std::fwrite(header, 1, sizeof header, file.get()) == sizeof header &&
         std::fwrite(samples.data(), 1, samples.size(), file.get()) == samples.size();
}

std::vector<std::string> WriteDiphoneDatabase(const std::string& indexPath, const std::string& samplePath,
                                              const std::map<std::string, std::vector<uint8_t>>& units) {
  std::vector<std::string> names, leftOut;
  for (const auto& [name, samples] : units) {
    // Both limits come from the index entry, which has eight bytes for the name and two for the
    // length.
    if (name.size() <= 8 && samples.size() <= 0xFFFF) names.push_back(name);
    else leftOut.push_back(name);
  }
  // The map's order is byte order of the names: the order the voice's index
  // search expects.
  File index = OpenForWriting(indexPath), data = OpenForWriting(samplePath);
  if (!index || !data) return names;
  std::vector<uint8_t> entries;
  uint32_t offset = 0;
  for (const std::string& name : names) {
    const std::vector<uint8_t>& samples = units.at(name);
    // An entry is 1 + 8 + 2 + 4 = 15 bytes: name length, name padded with zeros, sample count,
    // offset.
    entries.push_back(static_cast<uint8_t>(name.size()));
    for (size_t i = 0; i < 8; ++i) entries.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    PutLittleEndian(entries, static_cast<uint32_t>(samples.size()), 2);
    PutLittleEndian(entries, offset, 4);
    std::fwrite(samples.data(), 1, samples.size(), data.get());
    // Advanced after the entry is stored: if the first unit has 300 samples, the second gets
    // offset 300. Entries and samples must therefore be added in the same order.
    offset += static_cast<uint32_t>(samples.size());
  }
  std::fwrite(entries.data(), 1, entries.size(), index.get());
  return leftOut;
}

}  // namespace zb::voicegen
