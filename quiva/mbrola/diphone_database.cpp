/*
 * Loads a diphone database into memory and looks diphones up by their two phone names. LoadFile
 * reads the file and hands its bytes to Parse, which checks the layout and fills the members that
 * Find searches. Parse empties the object first and stores results only after the last check, so
 * rejected bytes leave it empty, whereas a file that cannot be read leaves the earlier contents in
 * place.
 */
#include "quiva/mbrola/diphone_database.h"

#include <algorithm>
#include <cstring>

#include "platform/file_contents.h"
#include "quiva/mbrola/database_format.h"

namespace zb::mbrola {
namespace {

// The top byte is widened before its shift, as 128 or more shifted by 24 would not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// A zero-padded name field; empty when it holds no name or no terminator.
std::string Name(const uint8_t* p) {
  // The search stops at the field's 8 bytes, so a name without a terminator never runs into the
  // next field.
  const void* end = std::memchr(p, 0, kPhoneNameBytes);
  if (end == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(end) - p);
}

bool NameLess(const Diphone& a, const Diphone& b) {
  return a.left != b.left ? a.left < b.left : a.right < b.right;
}

}  // namespace

bool DiphoneDatabase::Parse(std::span<const uint8_t> bytes) {
  *this = DiphoneDatabase{};
  if (bytes.size() < size_t(kHeaderBytes)) return false;
  const uint8_t* p = bytes.data();
  if (std::memcmp(p, kDatabaseMagic, sizeof(kDatabaseMagic)) != 0) return false;
  const uint32_t version = U32(p + 8), rate = U32(p + 12), period = U32(p + 16);
  const uint32_t diphoneCount = U32(p + 20), frameCount = U32(p + 24), infoBytes = U32(p + 28);
  if (version != kDatabaseVersion || rate < 4000 || rate > 96000 || period < kMinPeriod ||
      period > kMaxPeriod || diphoneCount == 0 || diphoneCount > kMaxDiphones ||
      infoBytes > kMaxInfoBytes) {
    return false;
  }
  // Sizes in 64 bits: no count is trusted before the total fits the bytes.
  const uint64_t needed = uint64_t(kHeaderBytes) + infoBytes + uint64_t(diphoneCount) * kIndexEntryBytes +
                          frameCount + uint64_t(frameCount) * period * 2;
  // Must match exactly, so trailing bytes are refused as well as missing ones. One diphone of 2
  // frames with period 160 and no info needs 32 + 24 + 2 + 640 = 698 bytes. From here on, reads at
  // `at` stay inside the span.
  if (needed != bytes.size()) return false;

  size_t at = kHeaderBytes;
  std::string info(reinterpret_cast<const char*>(p + at), infoBytes);
  at += infoBytes;
  std::vector<Diphone> diphones(diphoneCount);
  for (Diphone& d : diphones) {
    d.left = Name(p + at);
    d.right = Name(p + at + kPhoneNameBytes);
    d.firstFrame = U32(p + at + 16);
    d.frameCount = U16(p + at + 20);
    d.boundary = U16(p + at + 22);
    at += kIndexEntryBytes;
    // The sum is taken in 64 bits because a first frame near the 32-bit limit would wrap and pass
    // the test. A boundary equal to the frame count is allowed.
    if (d.left.empty() || d.right.empty() || d.frameCount == 0 || d.boundary > d.frameCount ||
        uint64_t(d.firstFrame) + d.frameCount > frameCount) {
      return false;
    }
  }
  // Find's binary search relies on this order. Equal neighbours pass, and Find then returns the
  // first of them.
  if (!std::is_sorted(diphones.begin(), diphones.end(), NameLess)) return false;
  std::vector<uint8_t> kinds(p + at, p + at + frameCount);
  at += frameCount;
  std::vector<int16_t> samples(size_t(frameCount) * period);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(U16(p + at + 2 * i));

  sampleRate_ = int(rate);
  period_ = int(period);
  info_ = std::move(info);
  diphones_ = std::move(diphones);
  kinds_ = std::move(kinds);
  samples_ = std::move(samples);
  return true;
}

bool DiphoneDatabase::LoadFile(const std::string& path, std::string* problem) {
  FileRead read = ReadRegularFile(path, kMaxDiphoneDatabaseBytes);
  if (!read.contents) {
    if (problem != nullptr) *problem = DescribeFileProblem(read, kMaxDiphoneDatabaseBytes);
    return false;
  }
  const std::string& bytes = *read.contents;
  if (Parse({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})) return true;
  if (problem != nullptr) *problem = "damaged database";
  return false;
}

// The pointer refers into `diphones_`, so it is valid only until the next Parse.
const Diphone* DiphoneDatabase::Find(std::string_view left, std::string_view right) const {
  auto it = std::lower_bound(diphones_.begin(), diphones_.end(), std::pair(left, right),
                             [](const Diphone& d, const std::pair<std::string_view, std::string_view>& key) {
                               return d.left != key.first ? d.left < key.first : d.right < key.second;
                             });
  // lower_bound gives the first entry not below the key, which may be another pair: with (a, b)
  // and (b, a) stored, a search for (a, c) stops at (b, a) and yields null.
  if (it == diphones_.end() || it->left != left || it->right != right) return nullptr;
  return &*it;
}

}  // namespace zb::mbrola
