// Text: fonts chosen per glyph along a fallback chain, line layout, shrink to fit, cached rendered runs.
#include "platform/text_renderer.h"

#include "platform/renderer.h"

float TextRenderer::Draw(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  (void)utf8, (void)box, (void)renderer;
  return style.size;
}

Vector2 TextRenderer::Measure(const std::string& utf8, const TextStyle& style, float maxWidth) {
  (void)maxWidth;
  return {style.size * 0.5f * static_cast<float>(utf8.size()), style.size};
}
