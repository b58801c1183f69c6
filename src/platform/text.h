// A text label, in the UI (on an object with a RectTransform) or in the world.
#pragma once

#include "platform/component.h"

// How a label is set on screen: its size in pixels after shrink-to-fit, and whether it stays inside its box with
// every word whole.
struct LabelFit {
  float size = 0;
  bool fitsWhole = true;
};

class Text : public Component {
 public:
  enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                         LowerLeft, LowerCenter, LowerRight };

  static void Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("minFontSize", &Text::minFontSize)
        .Field("bestFit", &Text::bestFit)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("boxSize", &Text::boxSize)
        .Field("sortingLayer", &Text::sortingLayer)
        .Field("sortingOrder", &Text::sortingOrder);
  }

  std::string text;
  // UI: canvas pixels at the reference resolution. World: world units of line height.
  float fontSize = 48;
  float minFontSize = 12;
  bool bestFit = true;  // shrink (never grow) to fit the box, so long words never spill out
  Color color{0.17f, 0.18f, 0.26f, 1};
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // same unit as fontSize; 0 = none
  Vector2 boxSize{0, 0};   // world labels only: the box to fit in, world units; 0 = unbounded
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
};
