// What an SVG picture's root element says about its size, read without rasterising the picture.
#pragma once

#include <string>

namespace SvgRoot {

// The size in whole pixels the rasteriser gives the picture: its root's width and height in pixels or
// absolute units (96 pixels an inch), else the viewBox's. False, with the reason in `problem`, when the root
// states no such size or more than maxSide pixels a side.
bool StatedSize(const std::string& svg, int maxSide, int& width, int& height, std::string& problem);

}  // namespace SvgRoot
