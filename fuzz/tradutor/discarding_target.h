#pragma once
// A unit target that takes the splitter's requests and keeps none: for the
// fuzz targets, a list of every request cost more than the splitting itself.
#include <cstdint>
#include <string_view>

#include "tradutor/unit_splitter.h"

namespace zb::fuzz {

class DiscardingTarget : public UnitTarget {
 public:
  void SpeakUnit(std::string_view, int32_t, double) override {}
  void PlayRecordedWord(std::string_view) override {}
  void AppendSilence(int32_t) override {}
};

}  // namespace zb::fuzz
