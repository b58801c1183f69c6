// Whether a child can read the question while playing: the open question's label is not hidden by what is
// drawn in front of it, and the number being typed never is, over built-in play in every mode and on two
// screen sizes.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenario/layout_probe.h"

namespace layout_probe {
namespace {

constexpr double READABLE_SIGHTINGS = 0.99;

TEST(CoveredShareTest, CountsTheUnionOfTheCoversInsideTheLabel) {
  const ScreenRect label{0, 0, 100, 50};
  struct Case {
    const char* what;
    std::vector<ScreenRect> covers;
    float share;
  };
  const Case cases[] = {
      {"nothing in front", {}, 0},
      {"a cover beside it", {{100, 0, 30, 50}}, 0},
      {"the left quarter", {{-20, -10, 45, 80}}, 0.25f},
      {"two covers on the same quarter count once", {{0, 0, 25, 50}, {0, 0, 25, 50}}, 0.25f},
      {"overlapping halves make three quarters", {{0, 0, 50, 50}, {25, 0, 50, 50}}, 0.75f},
      {"a cross of two bars",
       {{40, -5, 20, 60}, {-5, 20, 110, 10}},
       (20 * 50 + 100 * 10 - 20 * 10) / 5000.0f},
      {"the whole label and more", {{-1, -1, 200, 200}, {10, 10, 5, 5}}, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(CoveredShare(label, c.covers), c.share, 1e-5) << c.what;
}

// The probe itself: in a short run of each mode it finds the open questions on screen (and, in the classic
// mode, the typed number), so the long check below cannot pass by seeing nothing.
TEST(LayoutProbeTest, SeesTheQuestionsOfEveryMode) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    ProbeRun run;
    run.mode = mode;
    run.seconds = 15;
    run.accuracy = 0.5f;  // wrong classic answers stay typed until the next try
    const Figures figures = Probe(run);
    EXPECT_GE(figures.questionSightings, 20) << GameModeName(mode);
    if (mode == GameMode::CLASSIC) {
      EXPECT_GT(figures.typedSightings, 0);
    }
  }
}

struct ScreenSize {
  int width;
  int height;
};

// A minute of play per mode, seed and size; prints the figures.
TEST(QuestionReadabilityTest, TheOpenQuestionReadsAndTheTypedNumberIsNeverCovered) {
  const ScreenSize sizes[] = {{540, 960}, {1080, 1920}};
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE})
    for (const ScreenSize& size : sizes) {
      Figures all;
      for (uint64_t seed : {1, 2, 3}) {
        ProbeRun run;
        run.mode = mode;
        run.width = size.width;
        run.height = size.height;
        run.seed = seed;
        run.sampleEvery = 30;  // twice a second: a dump of the whole scene is the cost of each look
        all.Add(Probe(run));
      }
      const std::string name = std::string(GameModeName(mode)) + " " + std::to_string(size.width) + "x" +
                               std::to_string(size.height);
      printf("%s\n", Describe(name, all).c_str());
      EXPECT_GT(all.questionSightings, 0) << name;
      EXPECT_GE(all.ReadableShare(), READABLE_SIGHTINGS) << name;
      EXPECT_EQ(all.typedCovered, 0) << name;
    }
}

}  // namespace
}  // namespace layout_probe
