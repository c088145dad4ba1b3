#pragma once
// Fontconfig's configuration and font list, read by the program itself on a
// thread of its own while the window backend loads: reading them takes a few
// milliseconds that the window's first font otherwise waits for after the
// backend is there. The library is opened at run time, so a program that
// never opens a window loads nothing of it; the backend links the same
// library and takes the configuration over (window_module_start.h).
#include <future>

namespace zb {

class FontConfigurationPreload {
 public:
  // Opens the library on the calling thread, ahead of the backend's (both
  // cannot load at once), and starts reading on a thread of its own.
  FontConfigurationPreload();
  ~FontConfigurationPreload();  // waits; frees a configuration nobody took
  FontConfigurationPreload(const FontConfigurationPreload&) = delete;
  FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

  // Waits for the reading and hands the configuration (an FcConfig*) over to
  // the caller; null when fontconfig could not be opened or read, or when it
  // was taken already.
  void* Take();

 private:
  struct Read {
    void* config = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  struct Library {
    void* (*load)() = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  static Library OpenLibrary();

  std::future<Read> reading_;
};

}  // namespace zb
