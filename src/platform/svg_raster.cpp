// SVG text made into pixels, whole or a part of it at a time.
#include "platform/svg_raster.h"

#include <cstdio>
#include <regex>

#include <SDL2/SDL_image.h>

#include "platform/svg_root.h"

namespace SvgRaster {

// Always given a box, since a hostile file can make the rasteriser see another size than its root states (a
// nested <svg>, a repeated width). Safe on any thread: nothing but the surface is shared.
SDL_Surface* Surface(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  return surface;
}

std::string Part(const std::string& svg, int width, int height, const SDL_Rect& shown) {
  const SvgRoot::Place at = SvgRoot::Find(svg);
  if (!at.Found()) return "";
  std::string root = at.Text(svg);
  static const std::regex VIEW_BOX(R"re(\sviewBox\s*=\s*("[^"]*"|'[^']*'))re");
  std::smatch box;
  if (!std::regex_search(root, box, VIEW_BOX)) return "";
  float x = 0, y = 0, w = 0, h = 0;
  const std::string numbers = box[1].str().substr(1, box[1].length() - 2);
  if (std::sscanf(numbers.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &w, &h) != 4) return "";
  static const std::regex SIZING(R"re(\s(width|height)\s*=\s*("[^"]*"|'[^']*'))re");
  root = std::regex_replace(
      root.erase(static_cast<size_t>(box.position(0)), static_cast<size_t>(box.length(0))), SIZING, "");
  const float unitsX = w / static_cast<float>(width), unitsY = h / static_cast<float>(height);
  root += " viewBox=\"" + std::to_string(x + shown.x * unitsX) + " " + std::to_string(y + shown.y * unitsY) +
          " " + std::to_string(shown.w * unitsX) + " " + std::to_string(shown.h * unitsY) + "\" width=\"" +
          std::to_string(shown.w) + "\" height=\"" + std::to_string(shown.h) + "\"";
  return at.Replaced(svg, root);
}

}  // namespace SvgRaster
