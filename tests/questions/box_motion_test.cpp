// Classic boxes slide in, fall, show their answer once below the robot, leave the open list and are destroyed.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/store.h"
#include "platform/registered_field.h"
#include "questions/box_scene.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

using box_scene::BoxScene;

namespace {

// Moves question boxes through engine frames and checks how far they slide and fall, when the
// question mark gives way to the answer, and when they are destroyed. BoxMotion adds helpers that
// run frames and wait for physics steps, on a small scene with the box templates, labels and a
// robot. BoxesInARun switches to the real game scene and puts its boxes on the GameManager's list,
// so the open list and the points texts can be checked too. Falls are measured against physics
// time, since frames and physics steps differ in length.
constexpr float STEP = 0.02f;  // the physics step the engine starts with

class BoxMotion : public BoxScene {
 protected:
  // Runs frames until `done` holds (checked after each frame) or `seconds` of frames have passed.
  template <class Done>
  void RunUntil(Done done, float seconds = 30) {
    // The condition is also tested before the first frame, so nothing runs if it already holds.
    // Running out of time is not reported, so callers check the outcome themselves. The default of
    // 30 seconds allows 1800 frames.
    for (int frame = 0; frame < seconds * 60 && !done(); ++frame) engine.RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  // Frames last 1/60 s and steps 1/50 s: not every frame has a step.
  void OnePhysicsStep() {
    // The count is taken first and the loop waits for it to grow. Six frames cover the time of
    // five steps, so this takes one or two frames.
    const uint64_t steps = engine.Time().physicsSteps;
    RunUntil([&] { return engine.Time().physicsSteps > steps; }, 1);
  }
  // Counts whole steps, so a fall speed times a difference of two readings gives the distance
  // fallen. Sixty frames add about 50 steps, or 1 second.
  float PhysicsTime() const { return static_cast<float>(engine.Time().physicsSteps) * STEP; }
  GameObject& RobotObject() const { return *engine.Find("Robot"); }
};

// The start position and the expected sign of the slide: -1 is towards smaller x, 1 towards larger
// x.
struct SlideCase {
  float startX;
  float direction;
};

class SlideIn : public BoxMotion, public testing::WithParamInterface<SlideCase> {};

TEST_P(SlideIn, SlidesTowardsTheMiddleALittleMoreThanTwelveTimesTheMoveTimeThenFallsStraight) {
  const auto [startX, direction] = GetParam();
  QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 3, GameMode::CLASSIC, {startX, 9.72f, 0});
  const float moveTime = box->horizontalMoveTime;
  EXPECT_EQ(box->horizontalMoveCofactor, direction);

  // The longest move time tested in this file is 0.43 seconds, so 2 seconds is ample, and the
  // assertion below catches a slide that never ends.
  RunUntil([&] { return !box->movingHorizontally; }, 2);
  ASSERT_FALSE(box->movingHorizontally);
  const float slid = box->gameObject->Position().x - startX;
  // It slides in every step up to the first that starts with the timer already past the move time.
  EXPECT_GT(slid * direction, 12 * (moveTime + STEP) - 1e-4f);
  // Multiplying by the direction makes both slides positive. With a move time of 0.33, the step
  // starting at 0.34 is the last to slide, which makes 18 steps or 0.36 seconds: 12 * 0.36 = 4.32,
  // between 4.2 and 4.44.
  EXPECT_LE(slid * direction, 12 * (moveTime + 2 * STEP) + 1e-4f);

  const Vector3 afterSlide = box->gameObject->Position();
  // Read together with the position, before any more frames run, so that distance and time cover
  // the same steps.
  const float before = PhysicsTime();
  Frames(60);
  const Vector3 later = box->gameObject->Position();
  EXPECT_FLOAT_EQ(later.x, afterSlide.x) << "no more sideways motion";
  EXPECT_NEAR(afterSlide.y - later.y, box->fallSpeed * (PhysicsTime() - before), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(BySide, SlideIn,
                         testing::Values(SlideCase{5, -1}, SlideCase{-5, 1}, SlideCase{0, -1}, SlideCase{-0.01f, 1}));

TEST_F(BoxMotion, TheMoveTimeIsDrawnNarrowerOnScreensMoreThanTwiceAsTallAsWide) {
  struct Row {
    int width, height;
    float low, high;
  };
  // The heights are 1.78, exactly 2 and 2.22 times the width. The middle row pins the boundary: at
  // exactly twice the width the wide range still applies.
  for (Row row : {Row{540, 960, 0.33f, 0.43f}, Row{540, 1080, 0.33f, 0.43f}, Row{540, 1200, 0.35f, 0.41f}}) {
    // Set before the boxes are spawned, because the range of the draw depends on the screen.
    engine.SetScreenSize(row.width, row.height);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 400; ++i) {
      QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 8);
      lowest = std::min(lowest, box->horizontalMoveTime);
      highest = std::max(highest, box->horizontalMoveTime);
      Scene::Destroy(box->gameObject);
    }
    EXPECT_GE(lowest, row.low) << row.width << "x" << row.height;
    EXPECT_LE(highest, row.high) << row.width << "x" << row.height;
    // The bounds above would also pass if the draws stayed in the middle of the range. These two
    // require the draws to come within 0.01 of both ends.
    EXPECT_LT(lowest, row.low + 0.01f);
    EXPECT_GT(highest, row.high - 0.01f);
  }
}

TEST_F(BoxMotion, TheQuestionMarkStaysUntilTheBoxIsBelowTheRobotThenShowsTheAnswer) {
  QuestionPlatform* box = Spawn(CalculationType::MULTIPLICATION, 8, GameMode::CLASSIC, {0, 5.3f, 0});
  const std::string question = Shown(*box);
  // Putting the answer in for the question mark gives the whole equation before the reveal. The
  // later parse uses -1 instead, so a mark left on the label could not pass for the right term.
  box_scene::Equation whole = box_scene::Parse(question, box->GetAnswer());
  RunUntil([&] { return box->gameObject->Position().y < RobotObject().Position().y; }, 5);
  engine.RunFrame();
  EXPECT_EQ(box_scene::QuestionMarks(Shown(*box)), 0) << Shown(*box);
  box_scene::Equation shown = box_scene::Parse(Shown(*box), -1);
  EXPECT_EQ(shown.left, whole.left);
  EXPECT_EQ(shown.right, whole.right);
  EXPECT_EQ(shown.result, whole.result);
}

TEST_F(BoxMotion, AboveTheRobotNothingIsRevealed) {
  QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 8, GameMode::CLASSIC, {0, 9, 0});
  // The robot is moved from 5 down to 2, so the box is still above it after two seconds. The
  // assertion on the height guards that premise.
  RobotObject().SetPosition({0, 2, 0});
  Frames(120);
  ASSERT_GT(box->gameObject->Position().y, 2);
  EXPECT_EQ(box_scene::QuestionMarks(Shown(*box)), 1);
}

TEST_F(BoxMotion, ABoxAskedAnewBelowTheRobotShowsItsNewAnswerAtOnce) {
  // The box starts at 4, already below the robot at 5, so the first step reveals the answer. The
  // second step shows that the reveal is not used up by the first question.
  QuestionPlatform* box = Spawn(CalculationType::SUBTRACTION, 8, GameMode::CLASSIC, {0, 4, 0});
  OnePhysicsStep();
  ASSERT_EQ(box_scene::QuestionMarks(Shown(*box)), 0);
  box->AskAgain();
  ASSERT_EQ(box_scene::QuestionMarks(Shown(*box)), 1);
  OnePhysicsStep();
  EXPECT_EQ(box_scene::QuestionMarks(Shown(*box)), 0);
  EXPECT_NE(Shown(*box).find(std::to_string(box->GetAnswer())), std::string::npos);
}

TEST_F(BoxMotion, RevealReplacesEveryQuestionMarkWithTheAnswer) {
  QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 8);
  box->answer = 7;
  box->text->text = "? + ? = ?";
  box->RevealAnswer();
  EXPECT_EQ(Shown(*box), "7 + 7 = 7");
  // A three-digit answer makes the label grow while marks are being replaced, so the second mark
  // moves from its old place and must still be found.
  box->answer = 123;
  box->text->text = "??";
  box->RevealAnswer();
  EXPECT_EQ(Shown(*box), "123123");
}

TEST_F(BoxMotion, ABoxBelowMinusOneIsDestroyed) {
  QuestionPlatform* box = Spawn(CalculationType::DIVISION, 4, GameMode::CLASSIC, {0, -0.9f, 0});
  // The object is watched through a reference that turns false on destruction, since the box
  // pointer may not be used after that.
  ObjectRef object(box->gameObject);
  Frames(2);
  ASSERT_TRUE(object);
  RunUntil([&] { return !object; }, 2);
  EXPECT_FALSE(object);
}

TEST_F(BoxMotion, SingleBoxesStandStillAndNothingMovesAtTimeScaleZero) {
  QuestionPlatform* choice = Spawn(CalculationType::SUMMATION, 4, GameMode::MULTIPLE_CHOICE, {0, 4, 0});
  QuestionPlatform* judged = Spawn(CalculationType::SUMMATION, 4, GameMode::TRUE_FALSE, {1, 4, 0});
  Frames(60);
  EXPECT_EQ(choice->gameObject->Position(), (Vector3{0, 4, 0}));
  EXPECT_EQ(judged->gameObject->Position(), (Vector3{1, 4, 0}));

  // This box starts at the side, where it would slide as well as fall, so an unchanged position
  // shows that both have stopped.
  QuestionPlatform* classic = Spawn(CalculationType::SUMMATION, 4, GameMode::CLASSIC, {5, 9.72f, 0});
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(classic->gameObject->Position(), (Vector3{5, 9.72f, 0}));
  Time::SetTimeScale(1);
}

TEST_F(BoxMotion, EveryClassicTemplateFallsFromTheSpawnHeightToMidScreenInEightToTenSeconds) {
  for (auto operation : {CalculationType::SUMMATION, CalculationType::SUBTRACTION, CalculationType::MULTIPLICATION,
                         CalculationType::DIVISION}) {
    QuestionPlatform* box = Spawn(operation, 4, GameMode::CLASSIC, {5, 9.72f, 0});
    // Far below the path, so the box does not pass the robot during the timed fall.
    RobotObject().SetPosition({0, -10, 0});
    const float start = PhysicsTime();
    // The fall covers 4.72 units, so 8 to 10 seconds means an average of 0.59 to 0.47 units per
    // second. A box that never arrives runs to the 20 second limit and fails the upper bound.
    RunUntil([&] { return box->gameObject->Position().y < 5; }, 20);
    EXPECT_GE(PhysicsTime() - start, 8) << box_scene::OperationName(operation);
    EXPECT_LE(PhysicsTime() - start, 10) << box_scene::OperationName(operation);
    Scene::Destroy(box->gameObject);
  }
}

// ---- with the real GameManager ----

class BoxesInARun : public BoxMotion {
 protected:
  bool WithManager() const override { return true; }
  void SetUp() override {
    // The base loads the scene, so it has to run before the manager can be looked up.
    BoxMotion::SetUp();
    manager = Scene::FindObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    engine.RunFrame();  // its first frame
  }
  QuestionPlatform* SpawnInRun(Vector3 position, CalculationType operation = CalculationType::SUMMATION) {
    QuestionPlatform* box = Spawn(operation, 8, GameMode::CLASSIC, position, manager);
    // Spawn only passes the manager to the box; listing it is a separate step here.
    manager->AddPlatformToList(box);
    return box;
  }
  bool Open(const QuestionPlatform* box) const {
    // Compares addresses and never reads through the given pointer.
    for (auto& open : manager->QuestionPlatformList())
      if (open.get() == box) return true;
    return false;
  }
  void UseLanguage(int language) {
    // The language is stored before the parser runs again, so that the new texts are read in it.
    engine.GetStore().SetInt(StoreKey::LANGUAGE, language);
    RegisteredField<Ref<XMLParser>>(*manager, "parser")->ParseXML();
  }
  GameManager* manager = nullptr;
};

TEST_F(BoxesInARun, ABoxLeavesTheOpenListOnceItIsBelowTheRobotAndShowsItsAnswer) {
  // Starts 2.8 units above the other box, so it is still above the robot when the lower one has
  // passed.
  QuestionPlatform* upper = SpawnInRun({0, 8, 0});
  QuestionPlatform* lower = SpawnInRun({0, 5.2f, 0}, CalculationType::DIVISION);
  ASSERT_TRUE(Open(upper) && Open(lower));
  RunUntil([&] { return lower->gameObject->Position().y < RobotObject().Position().y; }, 3);
  EXPECT_FALSE(Open(lower));
  EXPECT_EQ(box_scene::QuestionMarks(Shown(*lower)), 0);
  EXPECT_TRUE(Open(upper));
  EXPECT_EQ(box_scene::QuestionMarks(Shown(*upper)), 1);
}

TEST_F(BoxesInARun, ABoxDestroyedBelowMinusOneLeavesTheListInThatStepWhereverTheRobotIs) {
  RobotObject().SetPosition({0, -20, 0});  // the box never passes it
  QuestionPlatform* box = SpawnInRun({0, -0.95f, 0});
  ObjectRef object(box->gameObject);
  RunUntil([&] { return !object; }, 2);
  ASSERT_FALSE(object);
  // No frame runs between the destruction and this check, so a removal one step late would fail.
  EXPECT_TRUE(manager->QuestionPlatformList().empty());
}

TEST_F(BoxesInARun, ChoiceButtonLabelsComeFromTheGameManager) {
  // The labels are handed over in reverse, so the first value must appear on Choice-4. A box that
  // found its labels by name would fail.
  for (int k = 0; k < 4; ++k) manager->GetChoiceButtonsTexts()[k] = choices[3 - k];
  QuestionPlatform* box = Spawn(CalculationType::SUMMATION, 8, GameMode::MULTIPLE_CHOICE, {0, 4, 0}, manager);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(choices[3 - k]->text, std::to_string(box->choiceButtonValues[k]));
}

struct PointsCase {
  int language;  // XMLParser::Language
  int base;
  int bonus;
  const char* shown;
};

class PointsTexts : public BoxesInARun, public testing::WithParamInterface<PointsCase> {};

// The real language files: the word takes the form its number asks for, on the box and in the floating text.
TEST_P(PointsTexts, TakeTheFormOfTheirNumberInTheGamesLanguage) {
  const auto [language, base, bonus, shown] = GetParam();
  QuestionPlatform* box = SpawnInRun({0, 8, 0});
  // The language changes after the box was spawned, so the words have to be chosen when the points
  // are shown.
  UseLanguage(language);
  box->ShowPoints(base, bonus);
  EXPECT_EQ(box->pointsText->text, shown);
  EXPECT_EQ(box->GetPointsWithCombo(base, bonus), shown);
}

constexpr int ENG = 0, GER = 1, JAP = 2, RUS = 7, FR = 9;
// A bonus of 0 drops the bracket. Points and bonus each choose their own form: in Russian 16 and
// 24 differ within one text, 21 goes with 1, and 112 goes with 11 rather than with 2 because it
// ends in 12.
INSTANTIATE_TEST_SUITE_P(
    ScoreAndSpree, PointsTexts,
    testing::Values(PointsCase{ENG, 12, 16, "+12 points (+16 bonus!)"},  // 12 at difficulty 8, spree 2
                    PointsCase{ENG, 10, 30, "+10 points (+30 bonus!)"},  // true/false, difficulty 10
                    PointsCase{ENG, 7, 0, "+7 points"},                  // the first of a spree
                    PointsCase{ENG, 1, 1, "+1 point (+1 bonus!)"},       // the answer 0, difficulty 1
                    PointsCase{GER, 1, 0, "+1 Punkt"},
                    PointsCase{JAP, 16, 24, "+16点 (ボーナス+24!)"},
                    PointsCase{RUS, 1, 0, "+1 очко"},
                    PointsCase{RUS, 2, 2, "+2 очка (+2 бонуса!)"},
                    PointsCase{RUS, 5, 5, "+5 очков (+5 бонусов!)"},
                    PointsCase{RUS, 11, 11, "+11 очков (+11 бонусов!)"},
                    PointsCase{RUS, 16, 24, "+16 очков (+24 бонуса!)"},
                    PointsCase{RUS, 21, 21, "+21 очко (+21 бонус!)"},
                    PointsCase{RUS, 22, 112, "+22 очка (+112 бонусов!)"},
                    PointsCase{FR, 1, 0, "+1 point"},
                    PointsCase{FR, 12, 16, "+12 points (+16 bonus\u00A0!)"}));

TEST_F(BoxesInARun, ThePointsTextGoesOnTheAnsweredBoxOnly) {
  QuestionPlatform* answered = SpawnInRun({0, 8, 0});
  QuestionPlatform* other = SpawnInRun({0, 9, 0});
  UseLanguage(0);
  answered->ShowPoints(12, 0);
  EXPECT_EQ(answered->pointsText->gameObject->Parent(), answered->gameObject);
  EXPECT_EQ(answered->pointsText->text, "+12 points");
  EXPECT_EQ(other->pointsText->text, "");
}

}  // namespace
