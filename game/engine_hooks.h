#pragma once
// Plugs the engine dispatcher into the speech front end's engine mode. The
// front end always speaks aloud: its engine start passes no output file.
#include "speech/front_end.h"
#include "engines/engine_dispatcher.h"

namespace zb {

inline EngineHooks DispatcherHooks(EngineDispatcher& dispatcher) {
  EngineHooks hooks;
  hooks.start = [&dispatcher](const EngineSettings& settings) {
    return dispatcher.EngineStart(settings.voice, settings.rate, settings.pitch, settings.kind, "");
  };
  hooks.shutdown = [&dispatcher] { dispatcher.EngineShutdown(); };
  hooks.speak = [&dispatcher](std::string_view text) { dispatcher.EngineSpeak(text); };
  hooks.busy = [&dispatcher](bool textOnly) { return dispatcher.EngineBusy(textOnly); };
  hooks.stop = [&dispatcher] { dispatcher.EngineStop(); };
  hooks.failed = [&dispatcher] { return dispatcher.EngineFailed(); };
  hooks.takeLost = [&dispatcher] { return dispatcher.EngineTakeLostTexts(); };
  return hooks;
}

}  // namespace zb
