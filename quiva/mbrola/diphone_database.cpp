#include "quiva/mbrola/diphone_database.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include <unistd.h>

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

// The header's counts, checked; `total` is the size the whole file must have
// and `samplesAt` where its samples start. Sizes in 64 bits: no count is
// trusted before the total is known.
bool DiphoneDatabase::ReadLayout(std::span<const uint8_t> header, Layout& layout) {
  if (header.size() < size_t(kHeaderBytes)) return false;
  const uint8_t* p = header.data();
  if (std::memcmp(p, kDatabaseMagic, sizeof(kDatabaseMagic)) != 0) return false;
  const uint32_t version = U32(p + 8);
  layout.rate = U32(p + 12);
  layout.period = U32(p + 16);
  layout.diphoneCount = U32(p + 20);
  layout.frameCount = U32(p + 24);
  layout.infoBytes = U32(p + 28);
  if (version != kDatabaseVersion || layout.rate < 4000 || layout.rate > 96000 ||
      layout.period < kMinPeriod || layout.period > kMaxPeriod || layout.diphoneCount == 0 ||
      layout.diphoneCount > kMaxDiphones || layout.infoBytes > kMaxInfoBytes) {
    return false;
  }
  layout.samplesAt = uint64_t(kHeaderBytes) + layout.infoBytes +
                     uint64_t(layout.diphoneCount) * kIndexEntryBytes + layout.frameCount;
  layout.total = layout.samplesAt + uint64_t(layout.frameCount) * layout.period * 2;
  return true;
}

// Everything before the samples: the info text, the index and the frame
// kinds (`head` holds the file up to layout.samplesAt).
bool DiphoneDatabase::ParseHead(std::span<const uint8_t> head, const Layout& layout) {
  if (head.size() != layout.samplesAt) return false;
  const uint8_t* p = head.data();
  size_t at = kHeaderBytes;
  std::string info(reinterpret_cast<const char*>(p + at), layout.infoBytes);
  at += layout.infoBytes;
  std::vector<Diphone> diphones(layout.diphoneCount);
  for (Diphone& d : diphones) {
    d.left = Name(p + at);
    d.right = Name(p + at + kPhoneNameBytes);
    d.firstFrame = U32(p + at + 16);
    d.frameCount = U16(p + at + 20);
    d.boundary = U16(p + at + 22);
    at += kIndexEntryBytes;
    if (d.left.empty() || d.right.empty() || d.frameCount == 0 || d.boundary > d.frameCount ||
        uint64_t(d.firstFrame) + d.frameCount > layout.frameCount) {
      return false;
    }
  }
  if (!std::is_sorted(diphones.begin(), diphones.end(), NameLess)) return false;
  sampleRate_ = int(layout.rate);
  period_ = int(layout.period);
  info_ = std::move(info);
  diphones_ = std::move(diphones);
  kinds_.assign(p + at, p + at + layout.frameCount);
  // Every sample is written by the caller, so the megabytes are not zeroed.
  samples_.reset(new int16_t[std::max<uint64_t>(uint64_t(layout.frameCount) * layout.period, 1)]);
  return true;
}

// The file's samples are little-endian.
void DiphoneDatabase::FixSampleOrder(size_t count) {
  if constexpr (std::endian::native != std::endian::little) {
    auto* bytes = reinterpret_cast<uint8_t*>(samples_.get());
    for (size_t i = 0; i < count; ++i) samples_[i] = int16_t(U16(bytes + 2 * i));
  }
}

bool DiphoneDatabase::Parse(std::span<const uint8_t> bytes) {
  *this = DiphoneDatabase{};
  Layout layout;
  if (!ReadLayout(bytes, layout) || layout.total != bytes.size() ||
      !ParseHead(bytes.first(size_t(layout.samplesAt)), layout)) {
    *this = DiphoneDatabase{};
    return false;
  }
  const size_t count = size_t(layout.frameCount) * layout.period;
  std::memcpy(samples_.get(), bytes.data() + layout.samplesAt, count * 2);
  FixSampleOrder(count);
  return true;
}

// The file is read in two parts, the samples straight into their place:
// a voice of megabytes is neither copied nor zeroed on the way.
bool DiphoneDatabase::LoadFile(const std::string& path, std::string* problem) {
  *this = DiphoneDatabase{};
  auto refuse = [&](std::string why) {
    *this = DiphoneDatabase{};
    if (problem != nullptr) *problem = std::move(why);
    return false;
  };
  FileRead opened;
  uint64_t size = 0;
  const int fd = OpenRegularFile(path, kMaxDiphoneDatabaseBytes, opened, size);
  if (fd < 0) return refuse(DescribeFileProblem(opened, kMaxDiphoneDatabaseBytes));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::vector<uint8_t> head(size_t(std::min<uint64_t>(size, kHeaderBytes)));
  Layout layout;
  if (!ReadFully(fd, head.data(), head.size()) || !ReadLayout(head, layout) || layout.total != size)
    return refuse("damaged database");
  head.resize(size_t(layout.samplesAt));
  if (!ReadFully(fd, head.data() + kHeaderBytes, head.size() - kHeaderBytes) ||
      !ParseHead(head, layout))
    return refuse("damaged database");
  const size_t count = size_t(layout.frameCount) * layout.period;
  uint8_t extra = 0;
  if (!ReadFully(fd, reinterpret_cast<uint8_t*>(samples_.get()), count * 2) ||
      ReadSome(fd, &extra, 1) != 0)
    return refuse("damaged database");
  FixSampleOrder(count);
  return true;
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
