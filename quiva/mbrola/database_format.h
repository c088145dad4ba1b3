#pragma once
// The file layout of our diphone databases (written by tools/mbrola-voicegen,
// read by DiphoneDatabase). All integers are little-endian.
//
//   header, 32 bytes
//     0  char[8]  magic "ZBDIFONE"
//     8  u32      version, 1
//    12  u32      sample rate in Hz
//    16  u32      period: samples per frame. Every frame is exactly one
//                 pitch period at the database's constant pitch, and every
//                 voiced frame starts at the same phase of the fundamental.
//    20  u32      diphone count
//    24  u32      frame count
//    28  u32      info length in bytes
//   info          text (the voice's description), not terminated
//   index         one 24-byte entry per diphone, sorted by names:
//                   char[8] left phone, char[8] right phone (zero padded,
//                   at most 7 characters), u32 first frame, u16 frame
//                   count, u16 boundary (frames that belong to the left
//                   phone; the rest belong to the right one)
//   frame kinds   one byte per frame: bit 0 set = voiced
//   samples       frame count x period signed 16-bit samples
//
// The layout follows the outline of MBROLA's raw databases (a header, an
// index of diphones with their phone boundary, frame types, fixed-length
// frames of one period) but is our own: an installed MBROLA voice is played
// through the real program (the bridge library), not read here.
#include <cstdint>

namespace zb::mbrola {

inline constexpr char kDatabaseMagic[8] = {'Z', 'B', 'D', 'I', 'F', 'O', 'N', 'E'};
inline constexpr uint32_t kDatabaseVersion = 1;
inline constexpr int kHeaderBytes = 32;
inline constexpr int kIndexEntryBytes = 24;
inline constexpr int kPhoneNameBytes = 8;

// Bounds the reader enforces before trusting any count.
inline constexpr uint32_t kMaxDiphones = 65535;
inline constexpr uint32_t kMinPeriod = 16;
inline constexpr uint32_t kMaxPeriod = 2048;
inline constexpr uint32_t kMaxInfoBytes = 4096;

}  // namespace zb::mbrola
