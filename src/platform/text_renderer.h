// Text: fonts chosen per glyph along a fallback chain, line layout, shrink to fit, cached rendered runs.
#pragma once

#include <string>

#include "platform/math_types.h"

struct SDL_Renderer;
struct ScreenRect;
struct TextStyle;

class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer) : renderer(renderer) {}
  // Draws the text laid out in box; returns the font size used.
  float Draw(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  Vector2 Measure(const std::string& utf8, const TextStyle& style, float maxWidth);

 private:
  SDL_Renderer* renderer;
};
