#include "quiva/mbrola_loader.h"

namespace zb::quiva {

MbrolaLoader SystemMbrolaLoader(std::string libraryFolder) {
  return {[folder = std::move(libraryFolder)](MbrolaLibrary& library, const MbrolaSearch& search) {
            MbrolaSearch placed = search;
            if (placed.libraryFolder.empty()) placed.libraryFolder = folder;
            return ::LoadMbrola(library, placed);
          },
          [](MbrolaLibrary& library) { ::UnloadMbrola(library); }};
}

}  // namespace zb::quiva
