// The sky behind every view carries faint arithmetic signs. In true/false the left of the screen means "true",
// so a × there reads as "false" inside the true zone (in landscape nothing stands in front of it): the signs
// on the backdrop's left half are never a ×. The backdrop is centred on every screen shape, so its left half
// is always on the screen's left half.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

TEST(BackdropSignsTest, NoCrossOnTheTrueSide) {
  std::ifstream file(ZIBBIT_RESOURCE_DIR "/sprites/background.svg");
  std::stringstream text;
  text << file.rdbuf();
  const std::string svg = text.str();
  ASSERT_FALSE(svg.empty());
  // A sign: a group moved to its spot on the 1080-wide picture, drawing its strokes.
  const std::regex sign(R"re(<g transform="translate\((-?[0-9.]+),(-?[0-9.]+)\)[^"]*"><path d="([^"]*)")re");
  const std::string cross = "M-.72,-.72 L.72,.72 M.72,-.72 L-.72,.72";
  int crosses = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), sign); it != std::sregex_iterator(); ++it) {
    if ((*it)[3] != cross) continue;
    ++crosses;
    EXPECT_GT(std::stof((*it)[1]), 540) << "a × at x " << (*it)[1] << ", y " << (*it)[2] << " lies on the true side";
  }
  EXPECT_GT(crosses, 0) << "the backdrop's × signs are drawn some other way now; this test no longer finds them";
}

}  // namespace
