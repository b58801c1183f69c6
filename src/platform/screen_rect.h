// A rectangle in window pixels, the way the renderer and the dump see it.
#pragma once

#include <algorithm>

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin TOP-left (SDL's)

  bool Empty() const { return !(w > 0 && h > 0); }
  // The overlap of two rects; Empty() when they do not meet.
  ScreenRect Intersection(const ScreenRect& o) const {
    const float left = std::max(x, o.x), top = std::max(y, o.y);
    return {left, top, std::min(x + w, o.x + o.w) - left, std::min(y + h, o.y + o.h) - top};
  }
  // The smallest rect holding both.
  ScreenRect Bounds(const ScreenRect& o) const {
    const float left = std::min(x, o.x), top = std::min(y, o.y);
    return {left, top, std::max(x + w, o.x + o.w) - left, std::max(y + h, o.y + o.h) - top};
  }
};
