#pragma once
// The parts of the window drawn since they were last shown: a few rectangles,
// so that showing one written line copies that line and not the whole frame.
#include <SDL2/SDL.h>

#include <vector>

namespace zb {

class DamageList {
 public:
  // At most this many rectangles are kept; one more joins them all into
  // their bounding box.
  static constexpr size_t kMaxRects = 8;

  // Empty rectangles are ignored; one that overlaps or touches a kept one is
  // joined to it.
  void Add(const SDL_Rect& rect);
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<SDL_Rect>& Rects() const { return rects_; }

 private:
  std::vector<SDL_Rect> rects_;
};

}  // namespace zb
