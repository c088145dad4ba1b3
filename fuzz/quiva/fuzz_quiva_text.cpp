// Any text through the Quiva engine's pipeline up to the phoneme lines, with
// the shipped language files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "quiva/quiva_engine.h"

namespace {

struct Engine {
  zb::quiva::RegistryStore registry{""};
  zb::quiva::QuivaEngine engine{nullptr, {}, registry, {}};
  Engine() {
    const std::string folder = ZB_QUIVA_DATA;
    engine.LoadLanguageFiles(folder + "portug.nrl", folder + "portug.exc", folder + "portug.abr",
                             folder + "portug.pro", "");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Engine* loaded = new Engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  loaded->engine.PhonemeLines(text);
  return 0;
}
