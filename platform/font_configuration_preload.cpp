#include "platform/font_configuration_preload.h"

#include <dlfcn.h>

namespace zb {

FontConfigurationPreload::FontConfigurationPreload()
    : reading_(std::async(std::launch::async, &FontConfigurationPreload::ReadConfiguration)) {}

FontConfigurationPreload::~FontConfigurationPreload() {
  if (!reading_.valid()) return;
  const Read read = reading_.get();
  if (read.config != nullptr && read.destroy != nullptr) read.destroy(read.config);
}

// The library stays open: the window backend links it, and what it read
// lives in it.
FontConfigurationPreload::Read FontConfigurationPreload::ReadConfiguration() {
  Read read;
  void* library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return read;
  using Load = void* (*)();
  auto load = reinterpret_cast<Load>(dlsym(library, "FcInitLoadConfigAndFonts"));
  read.destroy = reinterpret_cast<void (*)(void*)>(dlsym(library, "FcConfigDestroy"));
  if (load == nullptr || read.destroy == nullptr) return read;
  read.config = load();
  return read;
}

void* FontConfigurationPreload::Take() {
  if (!reading_.valid()) return nullptr;
  return reading_.get().config;
}

}  // namespace zb
