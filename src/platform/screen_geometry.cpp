// Collects the footprints of one frame as the renderer goes through its drawing calls.
#include "platform/screen_geometry.h"

#include <cmath>

namespace {

// Turns a frame's drawing calls into one record per component: a clipped bounding box, a place in
// the draw order and, for lines, the segment. Begin drops the old records, the owner and the clip,
// so it has to come first; the owner and clip set after it decide whom a Cover call counts for and
// where it is cut.
constexpr float DEGREES_TO_RADIANS = 0.0174532925f;

// The axis-aligned box around `rect` turned CCW (on screen, y down) about its pivot.
ScreenRect TurnedBounds(const ScreenRect& rect, float angleDegrees, float pivotX, float pivotY) {
  if (angleDegrees == 0) return rect;
  const float px = rect.x + rect.w * pivotX, py = rect.y + rect.h * pivotY;
  const float c = std::cos(angleDegrees * DEGREES_TO_RADIANS),
              s = std::sin(angleDegrees * DEGREES_TO_RADIANS);
  float left = px, right = px, top = py, bottom = py;
  bool first = true;
  for (float cx : {rect.x, rect.x + rect.w})
    for (float cy : {rect.y, rect.y + rect.h}) {
      // Counter-clockwise as the player sees it is clockwise in y-down pixels.
      const float x = px + (cx - px) * c + (cy - py) * s;
      // A 4x2 rect at (0, 0) turned 90 degrees about its centre (2, 1) sends corner (0, 0) to (1,
      // 3) and (4, 2) to (3, -1), giving the box {1, -1, 2, 4}.
      const float y = py - (cx - px) * s + (cy - py) * c;
      left = first ? x : std::min(left, x);
      right = first ? x : std::max(right, x);
      top = first ? y : std::min(top, y);
      bottom = first ? y : std::max(bottom, y);
      first = false;
    }
  return {left, top, right - left, bottom - top};
}

}  // namespace

void ScreenGeometry::Begin(uint64_t frame, int width, int height) {
  footprints.clear();
  owner = nullptr;
  clip = {};
  nextOrder = 0;
  this->frame = frame;
  this->width = width;
  this->height = height;
  started = true;
}

ScreenRect ScreenGeometry::Visible(const ScreenRect& rect) const {
  ScreenRect visible = rect.Intersection({0, 0, static_cast<float>(width), static_cast<float>(height)});
  if (!clip.Empty()) visible = visible.Intersection(clip);
  return visible;
}

void ScreenGeometry::Cover(const ScreenRect& rect, float angleDegrees, float pivotX, float pivotY) {
  if (!owner) return;
  const ScreenRect visible = Visible(TurnedBounds(rect, angleDegrees, pivotX, pivotY));
  if (visible.Empty()) return;
  Footprint& footprint = footprints[owner];
  // An entry made by SetBox or SetLine is not Drawn yet, so the first visible cover replaces its
  // rect and takes the order number; later covers only widen the rect.
  if (footprint.Drawn()) {
    footprint.rect = footprint.rect.Bounds(visible);
    return;
  }
  footprint.rect = visible;
  footprint.drawOrder = nextOrder++;
}

void ScreenGeometry::SetLine(float x1, float y1, float x2, float y2, float width) {
  if (!owner) return;
  Footprint& footprint = footprints[owner];
  footprint.hasLine = true;
  footprint.line = {x1, y1, x2, y2, width};
}

void ScreenGeometry::SetBox(const Component* element, const ScreenRect& box) {
  // Unclipped, and drawOrder stays as it was.
  footprints[element].rect = box;
}

const ScreenGeometry::Footprint* ScreenGeometry::Of(const Component* component) const {
  // A plain find, so asking adds no entry; the pointer holds until Begin clears the map.
  auto found = footprints.find(component);
  return found == footprints.end() ? nullptr : &found->second;
}
