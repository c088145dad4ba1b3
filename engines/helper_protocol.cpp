/*
 * Turns frames and their structured payloads into bytes and back, with the same layout for both
 * ends of the socket. Outgoing data is encoded into one string, header first. Incoming bytes go
 * into FrameReader through Append, after which Next is called until it returns false. Each encoder
 * and its decoder must change together.
 */
#include "engines/helper_protocol.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace zb::helper {

namespace {

// Lowest byte first whatever the host's order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

uint32_t GetU32(const char* bytes) {
  uint32_t value = 0;
  // The cast to uint8_t stops a byte such as 0xFF from being sign-extended over the higher bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
  return value;
}

// Splits "a\tb\tc" into at most three fields.
VoiceEntry ParseVoiceLine(std::string_view line) {
  VoiceEntry entry;
  std::string* fields[] = {&entry.identifier, &entry.name, &entry.language};
  size_t field = 0;
  for (char c : line) {
    // Further tabs stay in the language, and missing fields stay empty: "x\ty" gives identifier x,
    // name y and no language.
    if (c == '\t' && field < 2) {
      ++field;
    } else {
      fields[field]->push_back(c);
    }
  }
  return entry;
}

}  // namespace

std::string EncodeFrame(FrameType type, uint32_t id, std::string_view payload) {
  std::string frame;
  frame.reserve(kHeaderSize + payload.size());
  PutU32(frame, static_cast<uint32_t>(type));
  PutU32(frame, id);
  PutU32(frame, static_cast<uint32_t>(payload.size()));
  frame.append(payload);
  return frame;
}

bool WriteFrame(int fd, FrameType type, uint32_t id, std::string_view payload) {
  // Refused before any byte leaves, since a FrameReader would declare the whole stream broken.
  if (payload.size() > kMaxPayload) return false;
  const std::string frame = EncodeFrame(type, id, payload);
  size_t sent = 0;
  while (sent < frame.size()) {
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string EncodeReady(const ReadyInfo& info) {
  std::string out;
  PutU32(out, info.sampleRate);
  for (const VoiceEntry& voice : info.voices) {
    std::string line = voice.identifier + '\t' + voice.name + '\t' + voice.language + '\n';
    // Stops at a whole line, so the last voice is never cut in half.
    if (out.size() + line.size() > kMaxPayload) break;  // the rest cannot be chosen
    out += line;
  }
  return out;
}

bool DecodeReady(std::string_view payload, ReadyInfo& info) {
  if (payload.size() < 4) return false;
  info.sampleRate = GetU32(payload.data());
  info.voices.clear();
  payload.remove_prefix(4);
  while (!payload.empty()) {
    size_t end = payload.find('\n');
    // Without a newline, end is npos and the rest counts as the last line. "a\n\nb" yields a and
    // b.
    std::string_view line = payload.substr(0, end);
    if (!line.empty()) info.voices.push_back(ParseVoiceLine(line));
    if (end == std::string_view::npos) break;
    payload.remove_prefix(end + 1);
  }
  return true;
}

std::string EncodeSettings(const SettingsInfo& settings) {
  std::string out;
  // Negative values survive the trip through unsigned: -5 travels as 0xFFFFFFFB and is cast back.
  PutU32(out, static_cast<uint32_t>(settings.rate));
  PutU32(out, static_cast<uint32_t>(settings.pitch));
  out += settings.voice;
  return out;
}

bool DecodeSettings(std::string_view payload, SettingsInfo& settings) {
  if (payload.size() < 8) return false;
  settings.rate = static_cast<int32_t>(GetU32(payload.data()));
  settings.pitch = static_cast<int32_t>(GetU32(payload.data() + 4));
  settings.voice = std::string(payload.substr(8));
  return true;
}

bool FrameReader::Append(const char* bytes, size_t length) {
  if (broken_) return false;
  // Drop what was already consumed before growing the buffer.
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    // Waiting until half is consumed keeps the moving cheap: of 100 bytes, 49 consumed stay, 50
    // are dropped.
    buffer_.erase(0, start_);
    start_ = 0;
  }
  buffer_.append(bytes, length);
  return true;
}

bool FrameReader::Next(Frame& frame) {
  if (broken_ || buffer_.size() - start_ < kHeaderSize) return false;
  const char* header = buffer_.data() + start_;
  const uint32_t length = GetU32(header + 8);
  if (length > kMaxPayload) {
    // Permanent: start_ stays at the bad header, and from here on both Append and Next return
    // false.
    broken_ = true;
    return false;
  }
  // The header stays unconsumed and is parsed again next time. A payload of 20 needs 32 bytes
  // present.
  if (buffer_.size() - start_ < kHeaderSize + length) return false;
  frame.type = static_cast<FrameType>(GetU32(header));
  frame.id = GetU32(header + 4);
  // Copied out, so the frame stays valid when a later Append moves the buffer.
  frame.payload.assign(header + kHeaderSize, length);
  start_ += kHeaderSize + length;
  return true;
}

}  // namespace zb::helper
