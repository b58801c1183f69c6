// Right, wrong, the four operations and the mastery map's states stay apart for children with the common
// colour-vision deficiencies: each colour as drawn, seen through a simulation of protanopia, deuteranopia and
// tritanopia (Machado, Oliveira and Fernandes 2009, full severity, on linear sRGB), compared as CIELAB distances.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "options/colour_safe_palette.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Lab = std::array<double, 3>;

struct Vision {
  const char* name;
  Matrix matrix;
};

constexpr std::array<Vision, 4> VISIONS{{
    {"typical", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
}};

// Right and wrong carry the whole answer's meaning, so they must be far apart; the operations are also told
// by the sign on every box, so they need only be clearly different.
constexpr double RIGHT_WRONG_MIN_DELTA_E = 40;
constexpr double OPERATIONS_MIN_DELTA_E = 8;
// The mastery map's four states each carry their own symbol too, so like the operations they need to be clearly
// different rather than far apart.
constexpr double MASTERY_MIN_DELTA_E = 15;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Lab SeenAs(const std::array<double, 3>& srgb, const Matrix& m) {
  std::array<double, 3> rgb{};
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) sum += m[i][j] * Linear(srgb[j]);
    rgb[i] = std::fmin(1.0, std::fmax(0.0, sum));
  }
  const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const Lab& a, const Lab& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

std::array<double, 3> Rgb(Color c) { return {c.r, c.g, c.b}; }

// The body colour of an operation's box as its picture draws it: the fill of its first full-size rectangle.
std::array<double, 3> BoxColour(const std::string& sprite) {
  const std::string path = ZIBBIT_RESOURCE_DIR "/sprites/" + sprite + ".svg";
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::smatch found;
  const std::string svg = text.str();
  const std::regex body(R"re(<rect x="3" y="12"[^>]*fill="#([0-9a-f]{6})")re");
  EXPECT_TRUE(std::regex_search(svg, found, body))
      << sprite << " has no body rectangle";
  if (found.empty()) return {0, 0, 0};
  const unsigned long hex = std::stoul(found[1].str(), nullptr, 16);
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

TEST(ColourVisionTest, RightAndWrongStayApartForEveryVision) {
  for (const Vision& vision : VISIONS) {
    const double distance = DeltaE(SeenAs(Rgb(ColourSafePalette::RIGHT), vision.matrix),
                                   SeenAs(Rgb(ColourSafePalette::WRONG), vision.matrix));
    EXPECT_GE(distance, RIGHT_WRONG_MIN_DELTA_E) << vision.name;
  }
}

TEST(ColourVisionTest, TheFourOperationBoxesStayApartForEveryVision) {
  const std::array<const char*, 4> boxes{"box_summation", "box_subtraction", "box_multiplication", "box_division"};
  for (const Vision& vision : VISIONS)
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = a + 1; b < boxes.size(); ++b) {
        const double distance = DeltaE(SeenAs(BoxColour(boxes[a]), vision.matrix), SeenAs(BoxColour(boxes[b]), vision.matrix));
        EXPECT_GE(distance, OPERATIONS_MIN_DELTA_E) << vision.name << ": " << boxes[a] << " and " << boxes[b];
      }
}

TEST(ColourVisionTest, TheMasteryMapsFourStatesStayApartForEveryVision) {
  const std::array<Color, 4> states{ColourSafePalette::MASTERED, ColourSafePalette::PRACTISING,
                                    ColourSafePalette::NOT_YET, ColourSafePalette::NEVER_ASKED};
  for (const Vision& vision : VISIONS)
    for (size_t a = 0; a < states.size(); ++a)
      for (size_t b = a + 1; b < states.size(); ++b) {
        const double distance = DeltaE(SeenAs(Rgb(states[a]), vision.matrix), SeenAs(Rgb(states[b]), vision.matrix));
        EXPECT_GE(distance, MASTERY_MIN_DELTA_E) << vision.name << ": states " << a << " and " << b;
      }
}

}  // namespace
