// A picture in the world. Drawn exactly when the component is enabled.
#pragma once

#include "platform/component.h"

class SpriteRenderer : public Component {
 public:
  static void Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("coverView", &SpriteRenderer::coverView);
  }

  Sprite sprite;
  Color color;
  Vector2 size{1, 1};         // world units, before the object's scale
  Vector2 pivot{0.5f, 0.5f};  // which point of the picture sits on the object's position (0,0 = bottom left)
  std::string sortingLayer = "Default";
  int sortingOrder = 0;  // higher is drawn on top within a sorting layer
  // Drawn grown, keeping its shape, as far as it takes to cover the camera's whole view: a backdrop made for
  // phones then also fills a tablet or a landscape window.
  bool coverView = false;
};
