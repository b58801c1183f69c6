// What an SVG picture's root element says about its size, read without rasterising the picture.
#pragma once

#include <string>

namespace SvgRoot {

// Where the root element's attributes lie in an SVG's text: from "<svg" up to its '>'.
struct Place {
  size_t open = std::string::npos;
  size_t close = std::string::npos;
  bool Found() const { return close != std::string::npos; }
  std::string Text(const std::string& svg) const { return svg.substr(open, close - open); }
  // The SVG with the root's attributes replaced by `root`, which begins with "<svg".
  std::string Replaced(const std::string& svg, const std::string& root) const {
    return svg.substr(0, open) + root + svg.substr(close);
  }
};
Place Find(const std::string& svg);

// The size in whole pixels the rasteriser gives the picture: its root's width and height in pixels or
// absolute units (96 pixels an inch), else the viewBox's. False, with the reason in `problem`, when the root
// states no such size or more than maxSide pixels a side.
bool StatedSize(const std::string& svg, int maxSide, int& width, int& height, std::string& problem);

}  // namespace SvgRoot
