#pragma once
// Engine mode as every wait for silence and every stop sees it. The speech
// front end holds the external engine and answers for it: while no engine
// is in use, nothing is speaking and there is nothing to stop.
namespace zb {

class EngineSlot {
 public:
  // True while the engine in use still speaks, text or audio. An engine
  // found idle may have lost texts: the built-in voice says them first.
  virtual bool EngineSpeaking() = 0;
  // Stops the engine in use: the Quiva engine always, the others only
  // while they speak.
  virtual void StopEngine() = 0;

 protected:
  ~EngineSlot() = default;
};

}  // namespace zb
