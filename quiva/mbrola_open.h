#pragma once
// Opens one MBROLA library file in this process and resolves its entry
// points: what the binding does for our own libraries, and what our helper
// process does for a library the configuration names.
#include <string>

#include "quiva/mbrola_binding.h"

// True with every required slot filled (the optional ones when present);
// false, with a line on standard error when the file cannot be loaded, and
// nothing held otherwise.
bool OpenMbrolaFile(MbrolaLibrary& library, const std::string& path);
