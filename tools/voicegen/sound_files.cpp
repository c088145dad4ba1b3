#include "tools/voicegen/sound_files.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>


namespace zb::voicegen {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File OpenForWriting(const std::string& path) { return File(std::fopen(path.c_str(), "wb"), std::fclose); }

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Index order: byte order of the length-prefixed names, so a name that is a
// prefix of another sorts first.
bool IndexOrder(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    const size_t common = std::min(a.size(), b.size());
    const int c = a.compare(0, common, b, 0, common);
    if (c != 0) return c < 0;
    return a.size() < b.size();
  }
  return a < b;
}

}  // namespace

bool WriteWave8(const std::string& path, const std::vector<uint8_t>& samples) {
  const auto size = static_cast<uint32_t>(samples.size());
  std::vector<uint8_t> image;
  for (char c : std::string_view("RIFF")) image.push_back(static_cast<uint8_t>(c));
  PutLittleEndian(image, size + 36, 4);
  for (char c : std::string_view("WAVEfmt ")) image.push_back(static_cast<uint8_t>(c));
  PutLittleEndian(image, 16, 4);     // fmt chunk size
  PutLittleEndian(image, 1, 2);      // PCM
  PutLittleEndian(image, 1, 2);      // mono
  PutLittleEndian(image, 11025, 4);  // samples per second
  PutLittleEndian(image, 11025, 4);  // bytes per second
  PutLittleEndian(image, 1, 2);      // block align
  PutLittleEndian(image, 8, 2);      // bits per sample
  for (char c : std::string_view("data")) image.push_back(static_cast<uint8_t>(c));
  PutLittleEndian(image, size, 4);
  image.insert(image.end(), samples.begin(), samples.end());
  File file = OpenForWriting(path);
  return file && std::fwrite(image.data(), 1, image.size(), file.get()) == image.size();
}

std::vector<std::string> WriteDiphoneDatabase(const std::string& indexPath, const std::string& samplePath,
                                              const std::map<std::string, std::vector<uint8_t>>& units) {
  std::vector<std::string> names, leftOut;
  for (const auto& [name, samples] : units) {
    if (name.size() <= 8 && samples.size() <= 0xFFFF) names.push_back(name);
    else leftOut.push_back(name);
  }
  std::sort(names.begin(), names.end(), IndexOrder);
  File index = OpenForWriting(indexPath), data = OpenForWriting(samplePath);
  if (!index || !data) return names;
  std::vector<uint8_t> entries;
  uint32_t offset = 0;
  for (const std::string& name : names) {
    const std::vector<uint8_t>& samples = units.at(name);
    entries.push_back(static_cast<uint8_t>(name.size()));
    for (size_t i = 0; i < 8; ++i) entries.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    PutLittleEndian(entries, static_cast<uint32_t>(samples.size()), 2);
    PutLittleEndian(entries, offset, 4);
    std::fwrite(samples.data(), 1, samples.size(), data.get());
    offset += static_cast<uint32_t>(samples.size());
  }
  std::fwrite(entries.data(), 1, entries.size(), index.get());
  return leftOut;
}

}  // namespace zb::voicegen
