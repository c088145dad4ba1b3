/*
 * Merges each new rectangle with the kept ones it meets, so that after every Add the list holds at
 * most kMaxRects rectangles, no two of them overlapping or touching.
 */
#include "platform/sdl/sdl_damage.h"

namespace zb {
namespace {

// The comparisons include equality, so edges that only meet count: x 0 with width 8 joins x 8 on
// the same row.
bool OverlapOrTouch(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect Join(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect joined;
  SDL_UnionRect(&a, &b, &joined);
  return joined;
}

}  // namespace

void DamageList::Add(const SDL_Rect& rect) {
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_Rect added = rect;
  // A joined rectangle may now reach others: keep joining until none does.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rects_.size(); ++i) {
      if (!OverlapOrTouch(rects_[i], added)) continue;
      added = Join(rects_[i], added);
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      joined = true;
      break;
    }
  }
  if (rects_.size() < kMaxRects) {
    rects_.push_back(added);
    return;
  }
  for (const SDL_Rect& kept : rects_) added = Join(kept, added);
  rects_.assign(1, added);
}

}  // namespace zb
