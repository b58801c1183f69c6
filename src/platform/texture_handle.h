// An owned SDL texture that is destroyed with its handle.
#pragma once

#include <memory>

#include <SDL2/SDL.h>

struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
