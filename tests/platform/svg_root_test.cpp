// Checks that a picture's size is read from its root as the rasteriser will see it.
#include "platform/svg_root.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Wraps each row's attributes in a small document and passes it to SvgRoot::StatedSize with a
// limit of 4096. A row's width does double duty: above zero it is part of the expected size, and
// zero means the read must return false and explain itself in the problem text.
struct RootCase {
  const char* root;  // the attributes of <svg ...>
  int width, height;  // 0 x 0: refused
};

// Absolute units count 96 pixels to the inch, so 72pt is 96 and 10mm is 37.8, rounded to 38. The
// limit itself still passes.
const RootCase ROOT_CASES[] = {
    {R"(width="128" height="64")", 128, 64},
    {R"(width="12.5px" height="10")", 13, 10},
    {R"(width="1in" height="72pt")", 96, 96},
    {R"(width="10mm" height="1cm")", 38, 38},
    {"\n\twidth = '30'\n\theight='20'", 30, 20},
    {R"(width="10" height="10" width="4000")", 4000, 10},  // the last one counts, as for the rasteriser
    {R"(viewBox="0 0 123 45")", 123, 45},
    {R"(width="50%" height="50%" viewBox="0,0,200,100")", 200, 100},
    {R"(stroke-width="3" width="8" height="8")", 8, 8},
    {R"(width="4096" height="4096")", 4096, 4096},
    {R"(width="4097" height="10")", 0, 0},
    {R"(width="0" height="10")", 0, 0},
    {R"(width="-5" height="10")", 0, 0},
    {R"(width="nan" height="10")", 0, 0},
    {R"(width="2em" height="10")", 0, 0},
    {R"(height="10")", 0, 0},
};

TEST(SvgRootTest, TheStatedSizeIsReadAsTheRasteriserReadsIt) {
  for (const RootCase& c : ROOT_CASES) {
    // The inner rect has its own width of 10, so the row without a root width catches a reader
    // that strays past the root.
    const std::string svg = std::string(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" )") + c.root +
                            R"(><rect width="10" height="10"/></svg>)";
    int width = 0, height = 0;
    std::string problem;
    const bool read = SvgRoot::StatedSize(svg, 4096, width, height, problem);
    EXPECT_EQ(read, c.width > 0) << c.root << ": " << problem;
    if (!read) {
      EXPECT_FALSE(problem.empty()) << c.root;
      continue;
    }
    EXPECT_EQ(width, c.width) << c.root;
    EXPECT_EQ(height, c.height) << c.root;
  }
}

}  // namespace
