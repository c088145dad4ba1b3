#pragma once
// What a listener of the sound server hears: records a sink's monitor source
// on a thread of its own and keeps the time the last sound sample came out
// of the server. Through a server, the program's own idea of when its sound
// ends stops at the client library; the monitor sees the server's output.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zb {

class SinkMonitor {
 public:
  SinkMonitor();
  ~SinkMonitor();
  SinkMonitor(const SinkMonitor&) = delete;
  SinkMonitor& operator=(const SinkMonitor&) = delete;

  // Starts recording `source` (for example "bench_sink.monitor") on the
  // server PULSE_SERVER names. False, with a reason in `error`, when there
  // is no server or this build has no client library.
  bool Start(const std::string& source, std::string& error);

  // Steady-clock time at which the last sample louder than silence left
  // the sink, from the server's own timing of the monitor; 0 before any.
  uint64_t LastSoundNs() const;

  // Largest time between two fragments seen so far (how often the server
  // delivered what its sink played).
  double LargestGapMs() const;

  // Keeps every sample the monitor delivers from now on (22050 Hz mono),
  // until TakeRecording hands them over and stops keeping them.
  void StartRecording();
  std::vector<int16_t> TakeRecording();
  static constexpr uint32_t kRate = 22050;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zb
