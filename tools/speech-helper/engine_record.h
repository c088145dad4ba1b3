#pragma once
// What the engine did, as the helper saw it, for people checking the speech
// and for end-to-end tests: when $ZEMBRA_SPEECH_HELPER_RECORD names a file,
// one line is appended per event: "begin <id> <text>" (espeak-ng) or
// "sent <id> <text>" and "begin <id>" (the daemon took the text, then began
// it), "end <id>", "cancelled <id>" (stopped while spoken), "cancel <up to
// id>" (a stop with nothing being synthesised), "refused <id>" and
// "timeout <id>" (the daemon never reported the end). Each line is one
// write to a file opened for appending, so the lines of a restarted helper
// follow its predecessor's whole.
#include <cstdint>
#include <string_view>

namespace zb::helper {

class EngineRecord {
 public:
  EngineRecord();
  ~EngineRecord();
  EngineRecord(const EngineRecord&) = delete;
  EngineRecord& operator=(const EngineRecord&) = delete;

  void Line(std::string_view event, uint32_t id, std::string_view text = {});

 private:
  int fd_ = -1;
};

}  // namespace zb::helper
