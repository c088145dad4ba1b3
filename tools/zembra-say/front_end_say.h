#pragma once
// zembra-say's speaking modes, apart from its command line.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/paths.h"

namespace zb {
class DiphoneVoice;
class LetterRules;
}

namespace zb::say {

// Speaks `cp1252Text` the way the program does: through the speech front
// end's SpeakText (numbers in recorded words, "www" spelled, punctuation
// pauses, character sounds), at `speed` 1..5 (0: the configured speed), on
// the audio output. `replaceRules`, when set, loads the rule files given on
// the command line over those of the voice's folder. Returns the exit code.
int SpeakThroughFrontEnd(const Paths& paths, int32_t speed,
                         const std::function<bool(LetterRules&)>& replaceRules,
                         const std::string& cp1252Text);

// Gives `voice` the unit set and cuts of `speed` 1..5 from ZEMBRA.INI (the
// system folder's, else the data root's), as the front end does; 0 leaves
// the voice's defaults.
void ApplySpeed(const Paths& paths, int32_t speed, DiphoneVoice& voice);

}  // namespace zb::say
