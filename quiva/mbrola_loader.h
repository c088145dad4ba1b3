#pragma once
// The loader the program gives the engine: the MBROLA binding's own
// LoadMbrola and UnloadMbrola, looking for our two libraries in
// `libraryFolder` (the layout's).
#include <string>

#include "quiva/quiva_engine.h"

namespace zb::quiva {

// `hostProgram` and `programPath` are the configuration's (ZEMBRA_MBROLA_HOST
// and PATH as the program read them at its start); an empty one leaves the
// binding's own default.
MbrolaLoader SystemMbrolaLoader(std::string libraryFolder, std::string hostProgram = "",
                                std::string programPath = "");

}  // namespace zb::quiva
