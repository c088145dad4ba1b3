/*
 * Packs the global LoadMbrola and UnloadMbrola into an MbrolaLoader, as lambdas that hold no
 * state.
 */
#include "quiva/mbrola_loader.h"

namespace zb::quiva {

MbrolaLoader SystemMbrolaLoader() {
  return {[](MbrolaLibrary& library, const MbrolaSearch& search) {
            return ::LoadMbrola(library, search);
          },
          [](MbrolaLibrary& library) { ::UnloadMbrola(library); }};
}

}  // namespace zb::quiva
