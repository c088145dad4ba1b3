#pragma once
// The conversation between the program and its speech helper process, over
// one stream socket. Every message is a frame: a 12-byte header (type, text
// id, payload length; little-endian 32-bit) and the payload. Texts travel as
// UTF-8; samples as signed 16-bit mono at the rate the helper announced.
//
// Program -> helper: Settings, Speak, Cancel, Quit.
// Helper -> program: Ready (or Failed) once at start, then for each text
// Begin, Samples..., End; Alive while a text is in progress and nothing
// else is sent (so a silent hang can be told from slow work).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zb::helper {

enum class FrameType : uint32_t {
  Ready = 1,     // payload: u32 sample rate (0: the engine plays itself), then voice lines
  Failed = 2,    // payload: a reason, for diagnostics
  Begin = 3,     // the text `id` has started
  Samples = 4,   // samples of the text `id`
  End = 5,       // the text `id` is finished (spoken, cut short or dropped)
  Alive = 6,     // still working on the text `id`
  Settings = 10, // payload: i32 rate, i32 pitch, voice identifier
  Speak = 11,    // payload: the text `id`, UTF-8
  Cancel = 12,   // drop every text up to and including `id`
  Quit = 13,
};

// Larger payloads mean the peer is broken: the stream is dropped. (Speech
// Dispatcher's voice list, every voice with every variant, runs to a few
// hundred kilobytes; EncodeReady keeps it below this.)
constexpr uint32_t kMaxPayload = 2 * 1024 * 1024;
constexpr size_t kHeaderSize = 12;
// The descriptor the helper finds its end of the socket on.
constexpr int kHelperSocketFd = 3;

struct Frame {
  FrameType type = FrameType::Alive;
  uint32_t id = 0;
  std::string payload;
};

// One voice as the helper lists it.
struct VoiceEntry {
  std::string identifier;  // what Settings names
  std::string name;
  std::string language;    // e.g. "pt-br"
};

struct ReadyInfo {
  uint32_t sampleRate = 0;
  std::vector<VoiceEntry> voices;
};

struct SettingsInfo {
  int32_t rate = 0;   // 0: the engine's default
  int32_t pitch = 0;  // 0: the engine's default
  std::string voice;  // identifier; empty: the engine's default
};

std::string EncodeFrame(FrameType type, uint32_t id, std::string_view payload);
// Writes a whole frame; false when the peer is gone.
bool WriteFrame(int fd, FrameType type, uint32_t id, std::string_view payload);

std::string EncodeReady(const ReadyInfo& info);
bool DecodeReady(std::string_view payload, ReadyInfo& info);
std::string EncodeSettings(const SettingsInfo& settings);
bool DecodeSettings(std::string_view payload, SettingsInfo& settings);

// Cuts a byte stream into frames. Bytes may arrive in any pieces.
class FrameReader {
 public:
  // Appends bytes; false when a header announces an oversized payload (the
  // stream can no longer be trusted).
  bool Append(const char* bytes, size_t length);
  bool Next(Frame& frame);
  bool broken() const { return broken_; }

 private:
  std::string buffer_;
  size_t start_ = 0;
  bool broken_ = false;
};

}  // namespace zb::helper
