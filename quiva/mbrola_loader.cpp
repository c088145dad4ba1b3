/*
 * Packs the binding's global load and unload functions into the pair of callbacks that
 * MbrolaLoader holds.
 */
#include "quiva/mbrola_loader.h"

namespace zb::quiva {

MbrolaLoader SystemMbrolaLoader(std::string libraryFolder, std::string hostProgram,
                                std::string programPath) {
  return {[folder = std::move(libraryFolder), host = std::move(hostProgram),
           path = std::move(programPath)](MbrolaLibrary& library, const MbrolaSearch& search) {
            // The caller's search is const, so a copy is completed; a captured default fills only
            // a field left empty there.
            MbrolaSearch placed = search;
            if (placed.libraryFolder.empty()) placed.libraryFolder = folder;
            if (placed.hostProgram.empty()) placed.hostProgram = host;
            if (placed.programPath.empty()) placed.programPath = path;
            return ::LoadMbrola(library, placed);
          },
          [](MbrolaLibrary& library) { ::UnloadMbrola(library); }};
}

}  // namespace zb::quiva
