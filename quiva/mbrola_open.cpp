#include "quiva/mbrola_open.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/file_names.h"

namespace {

// One row per slot, in the order the slots are resolved; each row stores
// the address dlsym found into its slot with the slot's own type.
struct EntryPoint {
  const char* name;
  void (*store)(MbrolaLibrary& library, void* address);
};

#define ZB_MBROLA_SLOT(name)                                          \
  EntryPoint {                                                        \
    #name, [](MbrolaLibrary& library, void* address) {                \
      library.name = reinterpret_cast<decltype(library.name)>(address); \
    }                                                                 \
  }

constexpr EntryPoint kRequiredEntryPoints[] = {
    ZB_MBROLA_SLOT(init_MBR),           ZB_MBROLA_SLOT(init_rename_MBR),
    ZB_MBROLA_SLOT(write_MBR),          ZB_MBROLA_SLOT(flush_MBR),
    ZB_MBROLA_SLOT(read_MBR),           ZB_MBROLA_SLOT(readtype_MBR),
    ZB_MBROLA_SLOT(close_MBR),          ZB_MBROLA_SLOT(reset_MBR),
    ZB_MBROLA_SLOT(lastError_MBR),      ZB_MBROLA_SLOT(lastErrorStr_MBR),
    ZB_MBROLA_SLOT(setNoError_MBR),     ZB_MBROLA_SLOT(getNoError_MBR),
    ZB_MBROLA_SLOT(setFreq_MBR),        ZB_MBROLA_SLOT(getFreq_MBR),
    ZB_MBROLA_SLOT(setVolumeRatio_MBR), ZB_MBROLA_SLOT(getVolumeRatio_MBR),
    ZB_MBROLA_SLOT(getVersion_MBR),     ZB_MBROLA_SLOT(getDatabaseInfo_MBR),
    ZB_MBROLA_SLOT(setParser_MBR),      ZB_MBROLA_SLOT(init_Phone),
    ZB_MBROLA_SLOT(reset_Phone),        ZB_MBROLA_SLOT(close_Phone),
    ZB_MBROLA_SLOT(appendf0_Phone),
};
constexpr EntryPoint kOptionalEntryPoints[] = {
    ZB_MBROLA_SLOT(resetError_MBR),
    ZB_MBROLA_SLOT(zembra_isolate_MBR),
    ZB_MBROLA_SLOT(zembra_failures_MBR),
};
#undef ZB_MBROLA_SLOT

void ClearSlots(MbrolaLibrary& library) { library = MbrolaLibrary{}; }

bool Resolve(MbrolaLibrary& library, void* handle) {
  for (const EntryPoint& entry : kRequiredEntryPoints) {
    void* address = dlsym(handle, entry.name);
    if (address == nullptr) return false;
    entry.store(library, address);
  }
  for (const EntryPoint& entry : kOptionalEntryPoints) entry.store(library, dlsym(handle, entry.name));
  return true;
}

bool Open(MbrolaLibrary& library, const std::string& path) {
  ClearSlots(library);
  // A FIFO or device named as the library would hold dlopen in open() for
  // ever; a name without a slash is the dynamic loader's own search.
  if (path.find('/') != std::string::npos && !zb::IsRegularFile(path)) {
    std::fprintf(stderr, "Quiva: %s is not a regular file\n", path.c_str());
    return false;
  }
  // RTLD_LOCAL keeps two libraries' identical entry-point names apart.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "Quiva: %s\n", why != nullptr ? why : path.c_str());
    return false;
  }
  if (!Resolve(library, handle)) {
    dlclose(handle);
    ClearSlots(library);
    return false;
  }
  library.handle = handle;
  return true;
}

}  // namespace

bool OpenMbrolaFile(MbrolaLibrary& library, const std::string& path) { return Open(library, path); }
