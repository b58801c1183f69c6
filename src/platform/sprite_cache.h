// Pictures by sprite name, rasterised from SVG (with colour sets) or loaded from PNG, cached as textures.
#pragma once

#include <string>

#include "platform/math_types.h"

struct SDL_Renderer;
struct SDL_Texture;

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer) : renderer(renderer) {}
  // A texture for the sprite big enough for widthPx x heightPx; a placeholder checker when it cannot be loaded.
  SDL_Texture* Get(const Sprite& sprite, float widthPx, float heightPx);

 private:
  SDL_Renderer* renderer;
};
