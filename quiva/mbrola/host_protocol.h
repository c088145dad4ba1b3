#pragma once
// The conversation between our isolating MBROLA library (in the program)
// and zembra-mbrola-host, which runs the configured library in a process of
// its own. One request at a time, each answered before the next:
//   request:  u32 call, i32 argument, u32 payload length, payload
//   answer:   i32 result, u32 payload length, payload
// (little-endian). The host answers once at start, before any request:
// result 1 when the library loaded with every entry point, else 0.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zb::mbrola::host {

enum class Call : uint32_t {
  Init = 1,          // payload: the database; result: init_MBR's
  Write = 2,         // payload: phoneme lines; result: write_MBR's
  Flush = 3,
  Read = 4,          // argument: samples wanted; payload back: the samples
  Reset = 5,
  LastError = 6,
  LastErrorText = 7, // argument: buffer length; payload back: the text
  Close = 8,
  SetNoError = 9,    // argument: the flag
  ResetError = 10,
  Frequency = 11,    // result: getFreq_MBR's
};

constexpr size_t kRequestHeader = 12;
constexpr size_t kAnswerHeader = 8;
// Larger payloads mean the peer is broken.
constexpr uint32_t kMaxPayload = 1 << 20;

inline void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

inline uint32_t GetU32(const char* bytes) {
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  return u[0] | u[1] << 8 | u[2] << 16 | static_cast<uint32_t>(u[3]) << 24;
}

inline std::string EncodeRequest(Call call, int32_t argument, std::string_view payload) {
  std::string out;
  PutU32(out, static_cast<uint32_t>(call));
  PutU32(out, static_cast<uint32_t>(argument));
  PutU32(out, static_cast<uint32_t>(payload.size()));
  out.append(payload);
  return out;
}

inline std::string EncodeAnswer(int32_t result, std::string_view payload) {
  std::string out;
  PutU32(out, static_cast<uint32_t>(result));
  PutU32(out, static_cast<uint32_t>(payload.size()));
  out.append(payload);
  return out;
}

}  // namespace zb::mbrola::host
