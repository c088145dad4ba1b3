/*
 * Reads fontconfig's configuration on a worker thread and passes it on as an opaque pointer. The
 * constructor opens the library and starts the read, Take waits and moves ownership to its caller,
 * and the destructor frees whatever was not taken.
 */
#include "platform/font_configuration_preload.h"

#include <dlfcn.h>

namespace zb {

FontConfigurationPreload::FontConfigurationPreload() {
  const Library library = OpenLibrary();
  if (library.load == nullptr || library.destroy == nullptr) return;
  reading_ = std::async(std::launch::async, [library] {
    Read read;
    read.destroy = library.destroy;
    read.config = library.load();
    return read;
  });
}

FontConfigurationPreload::~FontConfigurationPreload() {
  // The future is invalid both when no read was started and after Take, so a configuration handed
  // over is not freed here.
  if (!reading_.valid()) return;
  const Read read = reading_.get();
  if (read.config != nullptr) read.destroy(read.config);
}

// The library stays open: the window backend links it, and what it read
// lives in it.
FontConfigurationPreload::Library FontConfigurationPreload::OpenLibrary() {
  Library library;
  void* opened = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (opened == nullptr) return library;
  library.load = reinterpret_cast<void* (*)()>(dlsym(opened, "FcInitLoadConfigAndFonts"));
  library.destroy = reinterpret_cast<void (*)(void*)>(dlsym(opened, "FcConfigDestroy"));
  return library;
}

void* FontConfigurationPreload::Take() {
  if (!reading_.valid()) return nullptr;
  return reading_.get().config;
}

}  // namespace zb
