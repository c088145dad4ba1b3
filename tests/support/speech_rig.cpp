#include "tests/support/speech_rig.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/text_encoding.h"

namespace zb::test {

namespace fs = std::filesystem;

namespace {

std::string WaveFile(std::string_view samples) {
  std::string file(44, '\0');
  MakeWaveHeader(reinterpret_cast<uint8_t*>(file.data()), static_cast<uint32_t>(samples.size()),
                 11025, 8, 1);
  file.append(samples);
  return file;
}

// The audio output ends every 8-bit piece on silence (128); the tag keeps
// its closing bracket by ending on a silent sample of its own.
std::string Tagged(std::string_view name) { return "[" + std::string(name) + "]\x80"; }

// The named sounds of the front end and the editor, and the number words the
// tests speak.
std::vector<std::string> RecordedNames() {
  std::vector<std::string> names = {"_zero", "_MENOS", "_DEL", "_APFCPO", "_APICPO", "_CPOAPA",
                                    "_FALACI", "_FALDLG", "_VELOC", "_FON97", "_FON98"};
  for (int code = 0; code < 256; ++code) names.push_back("_" + std::to_string(code));
  for (char c : std::string("0123456789X#")) names.push_back(std::string("dtmf_") + c);
  for (int32_t value : {5, 7, 12, 2800, 123456}) {
    std::istringstream words(NumberSpeaker::NumberToWords(value));
    for (std::string word; words >> word;) {
      names.push_back(NumberSpeaker::WordSoundName(word, false));
    }
  }
  return names;
}

}  // namespace

SpeechData::SpeechData() {
  for (const char* folder : {"sys", "start", "data", "letras", "difones"}) {
    fs::create_directories(root + folder);
  }
  paths.systemDir = root + "sys/";
  paths.startDir = root + "start/";
  paths.dataRoot = root + "data/";
  for (const std::string& name : RecordedNames()) {
    WriteFile("letras/" + name + ".wav", WaveFile(Tagged(name)));
  }
  // One unit, "$A"; every other unit falls back to noise.
  std::string index(15, '\0');
  index[0] = 2;
  index[1] = '$';
  index[2] = 'A';
  index[9] = 4;  // 4 samples at offset 0
  WriteFile("difones/TESTE.IND", index);
  WriteFile("difones/TESTE.DIF", "<$A>");
  fs::copy_file(ZB_SOURCE_DIR "/data/tradutor/regras.rgr", root + "difones/regras.rgr");
  fs::copy_file(ZB_SOURCE_DIR "/data/tradutor/portug.exc", root + "difones/portug.exc");
  WriteSystemIni("");
}

void SpeechData::WriteFile(const std::string& relativePath, std::string_view contents) const {
  folder.Write(relativePath, contents);
}

// The test's lines go first in their sections, so they win over the base
// lines (the first key found counts); lines before any header belong to
// [SINTETIZADOR].
void SpeechData::WriteSystemIni(std::string_view extra) const {
  std::vector<std::pair<std::string, std::string>> sections = {
      {"TRADUTOR", ""}, {"SINTETIZADOR", ""}};
  auto section = [&sections](const std::string& name) -> std::string& {
    for (auto& entry : sections) {
      if (entry.first == name) return entry.second;
    }
    return sections.emplace_back(name, "").second;
  };
  std::string current = "SINTETIZADOR";
  std::istringstream lines{std::string(extra)};
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
      section(current);
    } else if (!line.empty()) {
      section(current) += line + "\r\n";
    }
  }
  section("TRADUTOR") += "DIRLETRAS=" + root + "letras\r\nDIRDIFONES=" + root + "difones\r\n";
  section("SINTETIZADOR") += "DIFONES3=TESTE\r\nDIFONES4=TESTE\r\nDIFONES5=TESTE\r\n";
  std::string ini;
  for (const auto& [name, body] : sections) ini += "[" + name + "]\r\n" + body;
  WriteFile("sys/ZEMBRA.INI", ini);
}

SpeechRig::SpeechRig(std::string_view extraIni) {
  if (!extraIni.empty()) data.WriteSystemIni(extraIni);
  frontEnd.OpenSpeechLog(data.root + "speech.log");
}

std::vector<std::string> SpeechRig::Played() {
  static const std::vector<uint8_t> kBeepStart = {128, 112, 96, 80, 64, 80, 96, 112};
  std::vector<std::string> result;
  const auto& click = frontEnd.clickImage();
  for (const PlayedPiece& piece : platform.headlessAudio().pieces()) {
    const auto& bytes = piece.bytes;
    // Silence (padding, and the sample after each tag) is not part of a name.
    std::string text;
    for (uint8_t byte : bytes) {
      if (byte != 128) text.push_back(static_cast<char>(byte));
    }
    if (std::equal(click.begin() + 44, click.end(), bytes.begin(), bytes.end())) {
      result.push_back("<click>");
    } else if (bytes.size() >= 512 && std::equal(kBeepStart.begin(), kBeepStart.end(), bytes.begin())) {
      result.push_back("<beep>");
    } else if (!text.empty() && text.front() == '[' && text.back() == ']') {
      result.push_back(text);
    } else {
      result.push_back("<voice>");
    }
  }
  return result;
}

std::vector<std::string> SpeechRig::LogLines() const {
  std::ifstream in(data.root + "speech.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string SpeechRig::ScreenRow(int32_t row) const {
  std::string text;
  for (int32_t column = 1; column <= 80; ++column) {
    text.push_back(static_cast<char>(console.screen().ScreenCharAt(row, column)));
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace zb::test
