// A two-point line strip in world space, drawn with a texture stretched along it (the robot's ropes).
#pragma once

#include <array>

#include "platform/component.h"

class LineRenderer : public Component {
 public:
  static void Reflect(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("width", &LineRenderer::width)
        .Field("texture", &LineRenderer::texture)
        .Field("color", &LineRenderer::color)
        .Field("sortingLayer", &LineRenderer::sortingLayer)
        .Field("sortingOrder", &LineRenderer::sortingOrder);
  }

  void SetPosition(int index, Vector3 point) {
    if (index >= 0 && index < 2) positions[index] = point;
  }
  Vector3 GetPosition(int index) const { return positions[index == 1 ? 1 : 0]; }
  // Each line has its own material: changing its texture never changes another line.
  void SetMainTexture(const Sprite& picture) { texture = picture; }

  std::array<Vector3, 2> positions{};  // world positions
  float width = 0.06f;                 // world units
  Sprite texture;
  Color color;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};
