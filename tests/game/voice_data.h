#pragma once
// Voice data for running the whole program in a test: a small fixture (one
// recorded unit, the project's rule files, no recorded sounds) in the test's
// temporary folder, whatever the build tree holds, so the test runs the same
// everywhere. Missing units are filled with noise.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace zb::test {

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Paths for the program: an empty system folder with only what the fixture
// needs, the temporary folder as the start folder.
inline Paths VoicePaths(const TempFolder& folder) {
  namespace fs = std::filesystem;
  Paths paths;
  paths.systemDir = folder.File("sys") + "/";
  paths.startDir = folder.File("start") + "/";
  fs::create_directories(paths.systemDir);
  fs::create_directories(paths.startDir);
  paths.dataRoot = folder.File("data") + "/";
  const std::string units = folder.File("difones") + "/";
  fs::create_directories(units);
  fs::create_directories(folder.File("letras"));
  std::string index(15, '\0');  // one unit "$A" of 4 samples at offset 0
  index[0] = 2;
  index[1] = '$';
  index[2] = 'A';
  index[9] = 4;
  WriteBytes(units + "TESTE.IND", index);
  WriteBytes(units + "TESTE.DIF", "\x80\x90\x70\x80");
  fs::copy_file(ZB_SOURCE_DIR "/data/tradutor/regras.rgr", units + "regras.rgr");
  fs::copy_file(ZB_SOURCE_DIR "/data/tradutor/portug.exc", units + "portug.exc");
  WriteBytes(paths.systemDir + "ZEMBRA.INI",
             "[TRADUTOR]\r\nDIRLETRAS=" + folder.File("letras") + "\r\nDIRDIFONES=" + units +
                 "\r\n[SINTETIZADOR]\r\nDIFONES3=TESTE\r\n");
  return paths;
}

}  // namespace zb::test
