#pragma once
// The layout of the build tree the running test or benchmark belongs to, as
// the program finds its own: the speech helper and the MBROLA libraries of
// this build.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/layout.h"

namespace zb::test {

inline Layout BuildTreeLayout() {
  std::string error;
  std::optional<Layout> layout = Layout::ForThisProgram(error);
  if (!layout) {
    std::fprintf(stderr, "no build tree around this program: %s\n", error.c_str());
    std::abort();
  }
  return *layout;
}

}  // namespace zb::test
