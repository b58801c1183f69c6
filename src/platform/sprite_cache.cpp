// Pictures by sprite name, rasterised from SVG (with colour sets) or loaded from PNG, cached as textures.
#include "platform/sprite_cache.h"

SDL_Texture* SpriteCache::Get(const Sprite& sprite, float widthPx, float heightPx) {
  (void)sprite, (void)widthPx, (void)heightPx;
  (void)renderer;
  return nullptr;
}
