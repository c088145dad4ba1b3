#pragma once
// The loader the program gives the engine: the MBROLA binding's own
// LoadMbrola and UnloadMbrola, looking for our two libraries in
// `libraryFolder` (the layout's).
#include <string>

#include "quiva/quiva_engine.h"

namespace zb::quiva {

MbrolaLoader SystemMbrolaLoader(std::string libraryFolder);

}  // namespace zb::quiva
