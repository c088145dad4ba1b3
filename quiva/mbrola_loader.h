#pragma once
// The loader the program gives the engine: the MBROLA binding's own
// LoadMbrola and UnloadMbrola.
#include "quiva/quiva_engine.h"

namespace zb::quiva {

MbrolaLoader SystemMbrolaLoader();

}  // namespace zb::quiva
