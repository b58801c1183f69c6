// The robot's colours on the real scene: the arrows, what is stored when, the mode pictures and the achievement.
#include "scenario/game_scene.h"

#include "platform/animator.h"
#include "platform/sprite_renderer.h"

namespace game_scene {
namespace {

// Plays the colour view as a player would, by pressing its buttons on the loaded scene, and
// compares the robot's current organs with what the store holds. The position in this table is the
// organ number shared by the arrow buttons, GetCurrentOrgans and Stored, so the order matters: the
// torso is 0 and the head is 1. Arrow presses change only the current organs; the Back and Play
// buttons write them to the store. Tests therefore load the store first, open the view, and then
// press.
constexpr const char* ORGAN_KEYS[] = {"ChosenTorso", "ChosenHead", "ChosenArm1", "ChosenArm2", "ChosenArm3", "ChosenArm4"};

class CustomizationTest : public GameSceneTest {
 protected:
  // Waits out the panel's slide, so that the presses that follow find it in place.
  void OpenView() {
    Press("MenuPanel/CustomizationButton");
    RunFor(SLIDE_TIME);
  }
  void Arrow(const char* side, int organ) { Press(std::string("CustomizationPanel/") + side + "Arrow-" + std::to_string(organ)); }
  bool SeatDrawn() { return TheRobot().gameObject->FindChild("Seat")->GetComponent<SpriteRenderer>()->enabled; }
  int Stored(int organ) { return Store().GetInt(ORGAN_KEYS[organ]); }
  bool ReportedColorful() {
    const auto& a = Achievements();
    return std::find(a.begin(), a.end(), "ZIBBIT_COLORFUL") != a.end();
  }
};

struct ArrowCase {
  const char* side;
  int from;
  int presses;
  int to;
};

// Reuses the fixture's helpers, with one ArrowCase as the parameter of each run.
class ArrowTest : public CustomizationTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, ArrowsStepThroughTheTenColourSetsAndWrap) {
  const ArrowCase& c = GetParam();
  Load({{"ChosenArm2", c.from}});
  OpenView();
  for (int i = 0; i < c.presses; ++i) Arrow(c.side, 3);
  EXPECT_EQ(Game().GetCurrentOrgans()[3], c.to);
  EXPECT_EQ(Stored(3), c.from) << "the arrows store nothing";
  // Organ 3 was the one stepped; the others must still have the set they started with.
  for (int organ : {0, 1, 2, 4, 5}) EXPECT_EQ(Game().GetCurrentOrgans()[organ], 0);
}

// Ten presses either way come back to the start (4 to 4). One press past an end wraps: right from
// 9 gives 0, left from 0 gives 9.
INSTANTIATE_TEST_SUITE_P(Wraps, ArrowTest,
                         testing::Values(ArrowCase{"Right", 4, 10, 4}, ArrowCase{"Left", 4, 10, 4},
                                         ArrowCase{"Right", 9, 1, 0}, ArrowCase{"Left", 0, 1, 9},
                                         ArrowCase{"Right", 0, 3, 3}));

TEST_F(CustomizationTest, LeavingTheViewStoresTheChoiceAndAllDifferentColoursAreColorful) {
  Load();
  OpenView();
  // Organ n gets n presses from set 0, so the six end on 0, 1, 2, 3, 4 and 5, all different.
  for (int organ = 0; organ < 6; ++organ)
    for (int i = 0; i < organ; ++i) Arrow("Right", organ);
  EXPECT_EQ(Stored(5), 0);
  Press("CustomizationPanel/BackButton");
  for (int organ = 0; organ < 6; ++organ) EXPECT_EQ(Stored(organ), organ) << ORGAN_KEYS[organ];
  EXPECT_TRUE(ReportedColorful());
}

TEST_F(CustomizationTest, OneRepeatedColourIsNotColorful) {
  // The torso is not given and stays at its default 0, which Arm4 repeats; the other four differ.
  Load({{"ChosenHead", 1}, {"ChosenArm1", 2}, {"ChosenArm2", 3}, {"ChosenArm3", 4}, {"ChosenArm4", 0}});
  OpenView();
  Press("CustomizationPanel/BackButton");
  EXPECT_FALSE(ReportedColorful());
}

TEST_F(CustomizationTest, StartingFromTheViewStoresTheChoice) {
  Load();
  OpenView();
  Arrow("Left", 1);
  Press("CustomizationPanel/PlayButton");
  // One step left from set 0 wraps to 9.
  EXPECT_EQ(Stored(1), 9);
  EXPECT_TRUE(Game().IsGameStarted());
}

TEST_F(CustomizationTest, ClosingTheAppInsideTheViewKeepsTheSavedChoice) {
  Load({{"ChosenTorso", 2}});
  OpenView();
  Arrow("Right", 0);
  Arrow("Right", 0);
  // Neither Back nor Play was pressed, so the two steps from 2 to 4 must be lost.
  engine.LoadSceneNow(1);  // the next launch finds the store as it was left
  engine.RunFrame();
  EXPECT_EQ(Stored(0), 2);
  EXPECT_EQ(Game().GetCurrentOrgans()[0], 2);
}

TEST_F(CustomizationTest, TheModePicturesGoInTheViewAndComeBackAfterTheBackButton) {
  Load({{"GameMode", 1}});
  EXPECT_TRUE(SeatDrawn());
  Press("MenuPanel/CustomizationButton");
  // The checks at 0.2 s and 0.3 s lie on either side of the view's 0.25 s timer.
  RunFor(0.2);
  EXPECT_TRUE(SeatDrawn());
  RunFor(0.1);
  EXPECT_FALSE(SeatDrawn());
  EXPECT_EQ(TheRobot().GetComponent<Animator>()->GetInteger("GameMode"), 0);
  Press("CustomizationPanel/BackButton");
  // Coming back takes longer: the seat is still hidden at 0.3 s and drawn by 0.4 s.
  RunFor(0.3);
  EXPECT_FALSE(SeatDrawn());
  RunFor(0.1);
  EXPECT_TRUE(SeatDrawn());
  EXPECT_EQ(TheRobot().GetComponent<Animator>()->GetInteger("GameMode"), 1);
}

TEST_F(CustomizationTest, AQuickStartFromTheViewLetsTheRunDecideWhatTheRobotShows) {
  Load({{"GameMode", 1}});
  Press("MenuPanel/CustomizationButton");
  RunFor(0.2);
  Press("CustomizationPanel/PlayButton");  // before the view's 0.25 s timer
  // Long enough for the view's timer to have run out, so a late hiding of the seat would show up
  // here.
  RunFor(1);
  EXPECT_TRUE(SeatDrawn()) << "the run's own start drew the seat";
  EXPECT_EQ(TheRobot().GetComponent<Animator>()->GetInteger("GameMode"), 1);
}

TEST_F(CustomizationTest, ArrowsForAnOrganThatDoesNotExistDoNothing) {
  Load();
  std::array<int, 6> before = Game().GetCurrentOrgans();
  // -1 and 6 are the nearest numbers outside the valid 0..5.
  for (int organ : {-1, 6, 100}) {
    Game().ClickLeftOrganArrow(organ);
    Game().ClickRightOrganArrow(organ);
  }
  EXPECT_EQ(Game().GetCurrentOrgans(), before);
}

TEST_F(CustomizationTest, TheRobotWearsTheChosenSetAtOnce) {
  Load();
  OpenView();
  Arrow("Right", 1);
  Arrow("Right", 1);
  // Index 1 is the head; two steps from set 0 must give a sprite name ending in "#2".
  const std::string& head = TheRobot().spriteRenderers[1]->sprite.name;
  EXPECT_TRUE(head.size() > 2 && head.compare(head.size() - 2, 2, "#2") == 0) << head;
}

}  // namespace
}  // namespace game_scene
