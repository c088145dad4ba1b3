#pragma once
// An external engine that records what the front end gives it: the kind it
// was started with, the texts, the shutdowns and stops. The test sets what
// its start and busy test answer.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engines/speech_engine.h"

namespace zb::test {

class FakeSpeechEngine : public SpeechEngine {
 public:
  bool EngineStart(int32_t, int32_t, int32_t, int32_t kind, const std::string&) override {
    startedKind = kind;
    return acceptsKind < 0 || kind == acceptsKind;
  }
  void EngineShutdown() override { ++shutdowns; }
  void EngineSpeak(std::string_view text) override { spoken.emplace_back(text); }
  bool EngineBusy(bool) override { return busy; }
  void EngineStop() override { ++stops; }

  int32_t acceptsKind = -1;  // the only kind that starts; -1: every kind
  bool busy = false;
  int32_t startedKind = -1;
  std::vector<std::string> spoken;
  int shutdowns = 0;
  int stops = 0;
};

}  // namespace zb::test
