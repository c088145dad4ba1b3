// zembra-mbrola: phoneme lines in, samples out, with our diphone synthesiser;
// the arguments are those of the mbrola program:
//   zembra-mbrola [-e] [-t ratio] [-f ratio] [-v ratio] database input output
// "-" as input reads standard input; "-" as output writes raw samples to
// standard output, "-.wav" a WAV stream, a name ending in ".wav" a WAV file,
// any other name raw samples. Samples are written as soon as they are made,
// so the program can run as a child that is fed line by line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/riff.h"
#include "platform/layout.h"
#include "quiva/mbrola/synthesiser.h"
#include "quiva/mbrola/voice_locator.h"

namespace {

using zb::mbrola::Synthesiser;

struct Options {
  bool noError = false;
  double timeRatio = 1, pitchRatio = 1, volume = 1;
  std::string database, input, output;
};

int Usage() {
  std::fprintf(stderr,
               "usage: zembra-mbrola [-e] [-t ratio] [-f ratio] [-v ratio] database input output\n"
               "  -e  a missing diphone is silence, not an error\n"
               "  -t  duration ratio   -f  pitch ratio   -v  volume ratio\n"
               "  input/output \"-\": standard streams; output *.wav: WAV, else raw 16-bit samples\n");
  return 2;
}

bool ParseRatio(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value > 0 && value <= 100;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-e") {
      options.noError = true;
    } else if ((a == "-t" || a == "-f" || a == "-v") && i + 1 < argc) {
      double& target = a == "-t" ? options.timeRatio : a == "-f" ? options.pitchRatio : options.volume;
      if (!ParseRatio(argv[++i], target)) return false;
    } else if (a.size() > 1 && a[0] == '-' && a != "-.wav") {
      return false;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 3) return false;
  options.database = positional[0];
  options.input = positional[1];
  options.output = positional[2];
  return true;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// A 16-bit mono WAV header; the data size is patched in at the end.
void PutWavHeader(std::FILE* out, int rate, uint32_t dataBytes) {
  uint8_t header[zb::kWaveImageHeaderSize];
  zb::MakeWaveHeader(header, dataBytes, uint32_t(rate), 16, 1);
  std::fwrite(header, 1, sizeof header, out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();

  // A database named by its path needs no layout; a bare name is one of
  // the voices of our data root.
  std::string layoutError;
  const std::optional<zb::Layout> layout = zb::Layout::ForThisProgram(layoutError);
  const std::string path = zb::mbrola::ResolveDatabase(
      options.database, zb::mbrola::DefaultVoiceFolders(layout ? layout->dataRoot : ""));
  auto database = std::make_shared<zb::mbrola::DiphoneDatabase>();
  if (path.empty() || !database->LoadFile(path)) {
    std::fprintf(stderr, "zembra-mbrola: cannot read the database %s\n", options.database.c_str());
    if (path.empty() && !layout) std::fprintf(stderr, "zembra-mbrola: %s\n", layoutError.c_str());
    return path.empty() && !layout ? zb::kMissingFilesExitCode : 1;
  }
  std::FILE* in = options.input == "-" ? stdin : std::fopen(options.input.c_str(), "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "zembra-mbrola: cannot open %s\n", options.input.c_str());
    return 1;
  }
  const bool toStdout = options.output == "-" || options.output == "-.wav";
  const bool wav = EndsWith(options.output, ".wav");
  std::FILE* out = toStdout ? stdout : std::fopen(options.output.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "zembra-mbrola: cannot create %s\n", options.output.c_str());
    return 1;
  }

  Synthesiser synthesiser(database);
  synthesiser.SetNoError(options.noError);
  synthesiser.SetVolume(float(options.volume));
  synthesiser.Write(";; T=" + std::to_string(options.timeRatio) + "\n;; F=" + std::to_string(options.pitchRatio) + "\n");
  // A stream's length is unknown: its header claims the largest size.
  if (wav) PutWavHeader(out, database->sampleRate(), toStdout ? 0x7ffff000u : 0);

  uint64_t samples = 0;
  int status = 0;
  std::vector<int16_t> buffer(4096);
  auto drain = [&] {
    for (int n; (n = synthesiser.Read(buffer.data(), int(buffer.size()))) > 0;) {
      std::fwrite(buffer.data(), 2, size_t(n), out);
      samples += uint64_t(n);
    }
    std::fflush(out);
  };
  char line[8192];
  while (std::fgets(line, sizeof(line), in) != nullptr) {
    synthesiser.Write(line);
    if (synthesiser.lastError() != 0) {
      std::fprintf(stderr, "zembra-mbrola: %s\n", synthesiser.lastErrorText().c_str());
      synthesiser.ClearError();
      if (!options.noError) status = 1;
    }
    drain();
  }
  synthesiser.Flush();
  drain();
  if (wav && !toStdout) {
    std::rewind(out);
    PutWavHeader(out, database->sampleRate(), uint32_t(std::min<uint64_t>(samples * 2, 0xffffffdbu)));
  }
  if (out != stdout && std::fclose(out) != 0) status = 1;
  if (in != stdin) std::fclose(in);
  return status;
}
