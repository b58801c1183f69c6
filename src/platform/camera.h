// An orthographic camera: the main one shows the world; others draw into a part of the screen.
#pragma once

#include <array>

#include "platform/component.h"

class Camera : public Component {
 public:
  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain)
        .Field("viewport", &Camera::viewport)
        .Field("depth", &Camera::depth)
        .Field("clearBackground", &Camera::clearBackground);
  }
  // The enabled main camera of the scene, or null.
  static Camera* Main();

  float orthographicSize = 5;  // half the visible height, world units
  Color backgroundColor{0.55f, 0.8f, 0.95f, 1};
  bool isMain = true;
  std::array<float, 4> viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the screen, from bottom left
  int depth = 0;                              // higher cameras draw later
  bool clearBackground = true;
};
