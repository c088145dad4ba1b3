#pragma once
// The engines the helper can run; each returns the process's exit code.
#include "tools/speech-helper/channel.h"

namespace zb::helper {

int RunEspeak(Channel& channel);
int RunSpeechDispatcher(Channel& channel);

}  // namespace zb::helper
