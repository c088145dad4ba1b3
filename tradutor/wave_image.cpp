/*
 * Measures an open file by seeking to its end.
 */
#include "tradutor/wave_image.h"

namespace zb {

int64_t FileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  // A failed ftell gives -1, passed on below.
  long size = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

}  // namespace zb
