// SVG text made into pixels, whole or a part of it at a time.
#pragma once

#include <string>

#include <SDL2/SDL.h>

namespace SvgRaster {

// The picture as large as fits in width x height, keeping its shape; null when it cannot be made.
SDL_Surface* Surface(const std::string& svg, int width, int height);
// The part `shown` (in pixels of the width x height raster) of an SVG whose root is sized to width x height
// and has a view box: its view box cut down to the part, so the rasteriser covers only the part's pixels.
// Empty when the view box is unreadable.
std::string Part(const std::string& svg, int width, int height, const SDL_Rect& shown);

}  // namespace SvgRaster
