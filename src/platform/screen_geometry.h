// Where a frame put each component on the screen and in which order, so layout can be checked without pixels.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/screen_rect.h"

class Component;

class ScreenGeometry {
 public:
  // What one component covered in a frame.
  struct Footprint {
    ScreenRect rect;     // bounding box of everything it drew (clipped), or a UI element's box
    int drawOrder = -1;  // index in the frame's draw sequence, later in front; -1: put no pixel on screen
    bool hasLine = false;
    std::array<float, 5> line{};  // x1, y1, x2, y2, width: a line's centre segment and thickness, pixels
    bool Drawn() const { return drawOrder >= 0; }
  };

  // Forgets the previous frame; the screen is width x height pixels.
  void Begin(uint64_t frame, int width, int height);
  bool IsOf(uint64_t frame) const { return started && this->frame == frame; }
  int Width() const { return width; }
  int Height() const { return height; }

  // What is drawn next belongs to `owner` (null: to nobody, e.g. the camera's clear).
  void SetOwner(const Component* owner) { this->owner = owner; }
  // Drawing is limited to `clip`; an empty rect lifts the limit.
  void SetClip(const ScreenRect& clip) { this->clip = clip; }
  // The owner drew `rect` turned CCW by angleDegrees about its point (pivotX, pivotY), given as fractions of
  // it.
  void Cover(const ScreenRect& rect, float angleDegrees = 0, float pivotX = 0.5f, float pivotY = 0.5f);
  // The owner is a line from (x1, y1) to (x2, y2), `width` thick.
  void SetLine(float x1, float y1, float x2, float y2, float width);
  // A UI element's box, which it has whether or not it draws anything itself.
  void SetBox(const Component* element, const ScreenRect& box);

  // Null when the component had no part in the frame.
  const Footprint* Of(const Component* component) const;

 private:
  // The part of `rect` that lands inside the screen and the clip; w or h 0 when none.
  ScreenRect Visible(const ScreenRect& rect) const;

  std::unordered_map<const Component*, Footprint> footprints;
  const Component* owner = nullptr;
  ScreenRect clip;
  int nextOrder = 0;
  uint64_t frame = 0;
  bool started = false;
  int width = 0;
  int height = 0;
};
