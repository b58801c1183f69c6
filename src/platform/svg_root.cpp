// Reads an SVG root's width, height and viewBox the way the rasteriser does: the last of a repeated
// attribute counts, and either quote and any spacing may be used.
#include "platform/svg_root.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>

namespace SvgRoot {
namespace {

// One absolute unit and how many pixels it stands for, at 96 pixels an inch.
struct LengthUnit {
  const char* suffix;
  double pixels;
};
// The empty suffix makes a bare number count as pixels. Suffixes must match exactly, case
// included: "10mm" gives 10 * 96 / 25.4, about 37.8 pixels.
constexpr LengthUnit ABSOLUTE_UNITS[] = {{"", 1},  {"px", 1},         {"pt", 96.0 / 72}, {"pc", 96.0 / 6},
                                         {"in", 96}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}};

struct Root {
  std::optional<std::string> width, height, viewBox;
};

bool FindRoot(const std::string& svg, std::string& root) {
  const Place at = Find(svg);
  if (!at.Found()) return false;
  root = at.Text(svg);
  return true;
}

// Later matches overwrite earlier ones, which is how the last of a repeated attribute wins. An
// attribute that is absent stays nullopt.
Root Attributes(const std::string& root) {
  // The leading \s keeps "stroke-width" from being taken for "width". Group 3 holds a
  // double-quoted value, group 4 a single-quoted one.
  static const std::regex ATTRIBUTE(R"re(\s(width|height|viewBox)\s*=\s*("([^"]*)"|'([^']*)'))re");
  Root out;
  for (std::sregex_iterator at(root.begin(), root.end(), ATTRIBUTE), end; at != end; ++at) {
    const std::smatch& match = *at;
    std::string value = match[3].matched ? match[3].str() : match[4].str();
    if (match[1] == "width") out.width = std::move(value);
    else if (match[1] == "height") out.height = std::move(value);
    else out.viewBox = std::move(value);
  }
  return out;
}

// A length in pixels; none for a relative length (%, em) or one that is not a number.
std::optional<double> PixelLength(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const char* start = text->c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  // Whatever strtod left unread is the unit; a "%" or "em" matches no entry of the table and so
  // gives no length.
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  for (const LengthUnit& u : ABSOLUTE_UNITS)
    if (unit == u.suffix) return value * u.pixels;
  return std::nullopt;
}

// The viewBox's width and height ("min-x min-y width height", spaces or commas between).
bool ViewBoxSize(const std::optional<std::string>& text, double& width, double& height) {
  if (!text) return false;
  double numbers[4];
  const char* at = text->c_str();
  // All four numbers must be readable, though the first two are parsed just to step over them.
  for (double& number : numbers) {
    while (*at == ',' || std::isspace(static_cast<unsigned char>(*at))) ++at;
    char* end = nullptr;
    number = std::strtod(at, &end);
    if (end == at) return false;
    at = end;
  }
  width = numbers[2];
  height = numbers[3];
  return true;
}

}  // namespace

Place Find(const std::string& svg) {
  Place at;
  at.open = svg.find("<svg");
  // An unfinished tag leaves close at npos, so Found() is false for it as for a text without
  // "<svg".
  if (at.open != std::string::npos) at.close = svg.find('>', at.open);
  return at;
}

bool StatedSize(const std::string& svg, int maxSide, int& width, int& height, std::string& problem) {
  std::string rootText;
  if (!FindRoot(svg, rootText)) {
    problem = "no <svg> element";
    return false;
  }
  const Root root = Attributes(rootText);
  std::optional<double> w = PixelLength(root.width), h = PixelLength(root.height);
  double boxWidth = 0, boxHeight = 0;
  // The viewBox fills in just the side that is missing: width="50%" height="40" viewBox="0 0 200
  // 100" gives 200 x 40.
  if ((!w || !h) && ViewBoxSize(root.viewBox, boxWidth, boxHeight)) {
    if (!w) w = boxWidth;
    if (!h) h = boxHeight;
  }
  if (!w || !h) {
    problem = "its size is not stated in pixels";
    return false;
  }
  char size[64];
  snprintf(size, sizeof size, "%g x %g px", *w, *h);
  // Written as a negated test so that NaN, for which each comparison is false, is refused along
  // with zero, negative and infinite sides.
  if (!(*w > 0 && *h > 0 && std::isfinite(*w) && std::isfinite(*h))) {
    problem = std::string("it states a size of ") + size;
    return false;
  }
  // Checked before the conversion to int below, so that the value is known to be in range there.
  if (*w > maxSide || *h > maxSide) {
    problem = std::string("it states a size of ") + size + ", more than " + std::to_string(maxSide) +
              " px a side";
    return false;
  }
  // Rounded up so that a part of a pixel still gets a whole one: 37.8 becomes 38. As maxSide is
  // whole, rounding cannot pass it.
  width = static_cast<int>(std::ceil(*w));
  height = static_cast<int>(std::ceil(*h));
  return true;
}

}  // namespace SvgRoot
