/*
 * Supplies the voice tests with a recording sink, input files and readable forms of samples and
 * text. MakeWav writes the same 44-byte header layout that the sink checks on each image, both
 * through little-endian 32-bit helpers. The sink only records a bad header in a flag and still
 * logs the image, so a test has to look at headerMismatch itself.
 */
#include "tests/tradutor/test_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/text_encoding.h"
#include "tradutor/diphone_voice.h"

namespace zb::test {
namespace {

uint32_t Get32(const uint8_t* p) {
  // The top byte is widened to unsigned first, since shifting 0x80 or more by 24 would not fit an
  // int. Bytes 11 2B 00 00 give 0x2B11 = 11025.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

}  // namespace

void RecordingSink::PlayWaveAndWait(const uint8_t* image, size_t size) {
  // The size test comes first so that a short image is not read past its end. For the 4 samples of
  // "_um|" the image has 48 bytes: offset 40 must hold 4 and offset 4 must hold 40.
  if (size < 44 || std::memcmp(image, "RIFF", 4) != 0 || Get32(image + 40) != size - 44 ||
      Get32(image + 4) != size - 8 || Get32(image + 24) != 11025 || image[34] != 8)
    headerMismatch = true;
  std::vector<uint8_t> samples(image + std::min<size_t>(size, 44), image + size);
  events.push_back("img:" + std::string(samples.begin(), samples.end()));
  images.push_back(std::move(samples));
}

void RecordingSink::PlaySoundName(std::string_view name) {
  events.push_back("snd:" + std::string(name));
}

void WriteFile(const std::filesystem::path& path, std::string_view contents) {
  // Binary mode keeps newline bytes unchanged, and the temporary stream closes the file before the
  // function returns.
  std::ofstream(path, std::ios::binary).write(contents.data(), contents.size());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
  Put32(wav, static_cast<uint32_t>(samples.size() + 36));
  for (char c : std::string_view("WAVEfmt ")) wav.push_back(c);
  Put32(wav, 16);
  const uint8_t format[] = {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0};
  wav.insert(wav.end(), std::begin(format), std::end(format));
  for (char c : std::string_view("data")) wav.push_back(c);
  Put32(wav, static_cast<uint32_t>(samples.size()));
  wav.insert(wav.end(), samples.begin(), samples.end());
  return wav;
}

void WriteDatabase(const std::filesystem::path& folder, const std::string& name,
                   std::vector<FixtureUnit> units) {
  std::sort(units.begin(), units.end(),
            [](const FixtureUnit& a, const FixtureUnit& b) { return a.name < b.name; });
  std::vector<uint8_t> index, samples;
  for (const auto& unit : units) {
    DiphoneIndexEntry entry{};
    entry.nameLength = static_cast<uint8_t>(unit.name.size());
    std::memcpy(entry.name, unit.name.data(), unit.name.size());
    entry.sampleCount = unit.length;
    // The offset is taken before the unit's own samples are added: lengths 180 and 90 give offsets
    // 0 and 180.
    entry.offset = static_cast<uint32_t>(samples.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    index.insert(index.end(), bytes, bytes + sizeof entry);
    samples.insert(samples.end(), unit.length, unit.value);
  }
  WriteBytes(folder / (name + ".IND"), index);
  WriteBytes(folder / (name + ".DIF"), samples);
}

std::string Runs(const std::vector<uint8_t>& samples) {
  std::string runs;
  for (size_t i = 0; i < samples.size();) {
    size_t j = i;
    while (j < samples.size() && samples[j] == samples[i]) ++j;
    if (!runs.empty()) runs += ' ';
    runs += std::to_string(samples[i]) + "x" + std::to_string(j - i);
    i = j;
  }
  return runs;
}

std::string FromGoldenText(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t open = utf8.find('<', i);
    // An escape is exactly four characters: in "a<E1>b" the "<" is at 1 and ">" at 4, so byte E1
    // is added and reading goes on at 5. Otherwise the whole rest is converted as plain text.
    if (open == std::string_view::npos || open + 3 >= utf8.size() || utf8[open + 3] != '>') {
      out += Utf8ToCp1252(utf8.substr(i));
      break;
    }
    out += Utf8ToCp1252(utf8.substr(i, open - i));
    out += static_cast<char>(std::stoi(std::string(utf8.substr(open + 1, 2)), nullptr, 16));
    i = open + 4;
  }
  return out;
}

std::string FixturePath(std::string_view name) {
  return std::string(ZB_TRADUTOR_FIXTURES) + "/" + std::string(name);
}

}  // namespace zb::test
