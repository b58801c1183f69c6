// Whole classic runs on the real scene: boxes on the timer, typed answers, the difficulty ramp, pause and back key.
#include "scenario/game_scene.h"

#include <cmath>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/line_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"

namespace game_scene {
namespace {

// Plays runs by pressing pad buttons and keys while game time advances frame by frame, then checks
// score, labels, boxes and time scale. Boxes arrive 3 s after the press on play and every 6 s from
// then on, so waits of 9.2 and 15.3 s yield two and three of them. A box can leave the open list,
// where it is answerable, and still exist in the scene, which is why OpenPlatforms and Boxes are
// checked separately. The laser is switched off in tests that must not lose the run while they
// wait.
class ClassicRunTest : public GameSceneTest {};

TEST_F(ClassicRunTest, TypingABoxsAnswerOnThePadScoresExactlyItsPointsAndEmptiesTheLabel) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  // A box whose answer is 0 is worth one point whatever its points field says. The same rule
  // returns in the other score checks.
  int expected = box->answer == 0 ? 1 : box->points;
  Type(box->answer);
  EXPECT_EQ(Label("GamePanel/Score"), Caption(12, expected));
  EXPECT_EQ(Game().GetScore(), expected);
  EXPECT_EQ(Label("GamePanel/AnswerText"), "");
  EXPECT_TRUE(Game().OpenPlatforms().empty());
  // The first right answer has no combo, hence the 0. The box has left the open list by now but
  // still exists, so its label can be read.
  EXPECT_EQ(box->pointsText->text, box->GetPointsWithCombo(expected, 0));
  EXPECT_EQ(TheRobot().target.get(), box->gameObject);
}

// Before its first box the robot hangs by its hands from the hook, and the empty answer field tells the child
// what to type; the first right answer takes both away for the rest of the run.
TEST_F(ClassicRunTest, UntilTheFirstRightAnswerTheRobotHangsFromTheHookAndTheFieldSaysWhatToType) {
  // Loads without starting, because hint and hook must first be seen switched off on the menu.
  LoadMode(GameMode::CLASSIC);
  GameObject* hintObject = Scene::Find("Canvas/GamePanel/ClassicMode/FirstBoxHint");
  GameObject* hookObject = Scene::Find("StartHook");
  ASSERT_TRUE(hintObject && hookObject);
  Text& hint = *hintObject->GetComponent<Text>();
  SpriteRenderer& hook = *hookObject->GetComponent<SpriteRenderer>();
  EXPECT_FALSE(hint.enabled) << "not on the menu";
  EXPECT_FALSE(hook.enabled);

  Press("MenuPanel/PlayButton");
  RunFor(1);
  EXPECT_EQ(hint.text, "Type the number that replaces ?");
  EXPECT_TRUE(hint.enabled);
  EXPECT_TRUE(hook.enabled);
  Robot& robot = TheRobot();
  Vector3 hookAt = hook.gameObject->Position();
  for (int hand : {0, 1}) {
    // Point 1 is the rope's far end and point 0 the end at the hand. Ropes 0 and 1 belong to the
    // hands and must reach the hook, while the foot ropes 2 and 3 keep their far end at height 0.
    Vector3 top = robot.lineRenderers[hand]->GetPosition(1);
    EXPECT_NEAR(top.x, hookAt.x, 0.01f) << "rope " << hand;
    EXPECT_NEAR(top.y, hookAt.y, 0.3f) << "rope " << hand;
    EXPECT_LT(robot.lineRenderers[hand]->GetPosition(0).y, top.y) << "the rope runs up from the hand";
  }
  for (int foot : {2, 3}) EXPECT_EQ(robot.lineRenderers[foot]->GetPosition(1).y, 0) << "rope " << foot;

  // The hint follows the field: one digit hides it and emptying the field brings it back, as long
  // as no box has been answered.
  Press("ClassicMode/Key1");
  EXPECT_FALSE(hint.enabled) << "the typed digits have the field";
  Press("ClassicMode/DeleteButton");
  EXPECT_TRUE(hint.enabled);

  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  Type(box->answer);
  RunFor(0.5);
  EXPECT_FALSE(hint.enabled);
  EXPECT_FALSE(hook.enabled);
  QuestionPlatform* next = WaitForBox();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(hint.enabled) << "a later box gets no hint";
  EXPECT_FALSE(hook.enabled);
}

TEST_F(ClassicRunTest, ANumberThatFitsNoBoxStaysAndTheDeleteKeyEmptiesIt) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  // One more than the only box's answer fits nothing, and neither do the shorter numbers passed
  // through while typing it.
  int wrong = box->answer + 1;
  Type(wrong);
  EXPECT_EQ(Label("GamePanel/AnswerText"), std::to_string(wrong));
  EXPECT_EQ(Game().GetScore(), 0);
  Press("ClassicMode/DeleteButton");
  EXPECT_EQ(Label("GamePanel/AnswerText"), "");
}

TEST_F(ClassicRunTest, ATenthDigitEmptiesTheLabelWithoutChecking) {
  StartRun(GameMode::CLASSIC);
  // Nine digits still fit a 32-bit int, whereas ten nines would exceed its maximum of 2147483647.
  // The tenth press therefore has to empty the field instead of adding to it.
  for (int i = 0; i < 9; ++i) Press("ClassicMode/Key9");
  EXPECT_EQ(Label("GamePanel/AnswerText"), "999999999");
  Press("ClassicMode/Key9");
  EXPECT_EQ(Label("GamePanel/AnswerText"), "");
}

TEST_F(ClassicRunTest, TheFirstBoxComesAfterAboutThreeSecondsAndThenOneEverySix) {
  LoadMode(GameMode::CLASSIC);
  Press("MenuPanel/PlayButton");
  double start = Time::GameTime();
  std::vector<double> arrivals;
  size_t made = 0;
  // Sixteen seconds cover the arrivals at 3, 9 and 15 s but not the one at 21 s. An arrival is
  // noted in the frame where the number of boxes grows, so it is exact to one frame.
  while (Time::GameTime() - start < 16) {
    engine.RunFrame();
    size_t now = Boxes().size();
    if (now > made) arrivals.push_back(Time::GameTime() - start);
    made = now;
  }
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_NEAR(arrivals[0], 3, 0.1);
  EXPECT_NEAR(arrivals[1] - arrivals[0], 6, 0.1);
  EXPECT_NEAR(arrivals[2] - arrivals[1], 6, 0.1);
}

TEST_F(ClassicRunTest, APauseStopsTheBoxTimerAndTheRestOfThePeriodFollowsTheResume) {
  StartRun(GameMode::CLASSIC);
  // StartRun has already used up SLIDE_TIME, so the pause falls 2 s after the press on play.
  // Resuming adds 0.9 s, 2.9 s in all and still no box, then 0.3 s, which passes the first arrival
  // at 3 s.
  RunFor(2 - SLIDE_TIME);
  Press("GamePanel/PauseButton");
  Frames(600);  // ten seconds of real time stand still
  EXPECT_TRUE(Boxes().empty());
  Press("PausePanel/ResumeButton");
  RunFor(0.9);
  EXPECT_TRUE(Boxes().empty());
  RunFor(0.3);
  EXPECT_EQ(Boxes().size(), 1u);
}

// One run: whether the difficulty is locked, how long it lasts from the press on play, and by how
// many levels it must have risen.
struct RampCase {
  bool locked;
  double seconds;
  int expectedRise;
};

class DifficultyRampTest : public GameSceneTest, public testing::WithParamInterface<RampCase> {};

TEST_P(DifficultyRampTest, TheDifficultyRisesEveryTwentySecondsUnlessLocked) {
  const RampCase& c = GetParam();
  StartRun(GameMode::MULTIPLE_CHOICE, {{"DifficultyLock", c.locked ? 1 : 0}, {"Difficulty", 5}});
  TheLaser().enabled = false;  // the run must last
  RunFor(c.seconds - SLIDE_TIME);  // counted from the press on play
  // With a start at 5 and a rise every 20 s, 60.5 s contain three rises and give 8, or still 5
  // when locked.
  EXPECT_EQ(Game().GetDifficulty(), 5 + c.expectedRise);
  EXPECT_EQ(Label("GamePanel/Difficulty"), Caption(6, 5 + c.expectedRise));
  EXPECT_EQ(Store().GetInt("Difficulty"), 5) << "the ramp never reaches the store";
}

// The first two cases sit just before and just after the 20 s mark, so a period that is slightly
// off fails one of them.
INSTANTIATE_TEST_SUITE_P(Ramp, DifficultyRampTest,
                         testing::Values(RampCase{false, 19.9, 0}, RampCase{false, 20.2, 1},
                                         RampCase{false, 60.5, 3}, RampCase{true, 60.5, 0}));

TEST_F(ClassicRunTest, PauseAndResumeGiveEveryBoxANewQuestionThePassedOnesToo) {
  StartRun(GameMode::CLASSIC);
  TheLaser().enabled = false;
  RunFor(9.2);
  std::vector<QuestionPlatform*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  // Takes the box off the open list but leaves it in the scene; it must still get a new question
  // on resuming.
  Game().DeletePlatformFromList(boxes[0]);  // as if it had passed below the robot
  std::vector<std::string> before;
  // Copies the texts, since the labels themselves change on resuming.
  for (auto* box : boxes) before.push_back(box->text->text);

  Press("GamePanel/PauseButton");
  EXPECT_TRUE(Game().IsGamePaused());
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_FALSE(Shown("GamePanel"));
  EXPECT_EQ(Time::TimeScale(), 0);
  // The mask is ten times as high while the game is paused and must return to 570 afterwards.
  EXPECT_EQ(Scene::Find("Mask")->localScale.y, 5700);
  EXPECT_FALSE(Scene::Find("Laser")->GetComponent<SpriteRenderer>()->enabled);
  EXPECT_EQ(boxes[1]->text->text, before[1]) << "the question changes on resuming, not before";

  Press("PausePanel/ResumeButton");
  EXPECT_FALSE(Game().IsGamePaused());
  EXPECT_TRUE(Shown("GamePanel"));
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Scene::Find("Mask")->localScale.y, 570);
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_NE(boxes[i]->text->text, before[i]) << "box " << i;
}

TEST_F(ClassicRunTest, TwoBoxesExpectingTheSameNumberAreAnsweredOneTypingAtATimeOldestFirst) {
  StartRun(GameMode::CLASSIC);
  TheLaser().enabled = false;
  RunFor(9.2);
  std::vector<QuestionPlatform*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(Game().OpenPlatforms().size(), 2u);
  // Forces the clash by hand, so that one typed number fits both boxes and only the order can
  // decide between them.
  boxes[1]->answer = boxes[0]->answer;  // the question side could not avoid the clash

  Type(boxes[0]->answer);
  ASSERT_EQ(Game().OpenPlatforms().size(), 1u);
  EXPECT_EQ(Game().OpenPlatforms()[0].get(), boxes[1]);
  int first = Game().GetScore();
  EXPECT_EQ(first, boxes[0]->answer == 0 ? 1 : boxes[0]->points);

  Type(boxes[1]->answer);
  EXPECT_TRUE(Game().OpenPlatforms().empty());
  int base = boxes[1]->answer == 0 ? 1 : boxes[1]->points;
  // The second right answer in a row earns its base plus the difficulty times a combo of one: a
  // base of 10 at difficulty 3 would add 13.
  EXPECT_EQ(Game().GetScore(), first + base + Game().GetDifficulty() * 1);
  EXPECT_EQ(boxes[1]->pointsText->text, boxes[1]->GetPointsWithCombo(base, Game().GetDifficulty()));
}

TEST_F(ClassicRunTest, ABoxDestroyedThisFrameIsNoLongerOpen) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  Scene::Destroy(box->gameObject);
  EXPECT_TRUE(Game().OpenPlatforms().empty());
  // Fills the field and runs the check by direct calls, so no frame is run by the test between the
  // destruction and the check. The box must already count as closed.
  Game().GetAnswerText()->text = std::to_string(box->answer);
  Game().CheckClassicAnswers();
  EXPECT_EQ(Game().GetScore(), 0);
}

TEST_F(ClassicRunTest, WithEveryOperationSwitchedOffBoxesStillComeWithOneLogLine) {
  // Cleared before the run starts, so that a warning captured earlier is not counted as this
  // run's.
  Log::ClearCaptured();
  StartRun(GameMode::CLASSIC, {{"Summation", 0}, {"Subtraction", 0}, {"Multiplication", 0}, {"Division", 0}});
  TheLaser().enabled = false;
  RunFor(15.3);
  EXPECT_EQ(Boxes().size(), 3u);
  const std::string& log = Log::Captured();
  const std::string warning = "every operation is switched off";
  const size_t first = log.find(warning);
  EXPECT_NE(first, std::string::npos) << log;
  // Searching on from just behind the first hit finds any repetition, although three boxes have
  // been made by then.
  EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << "said once, not for every box: " << log;
}

TEST_F(ClassicRunTest, WithOneOperationOnEveryBoxUsesIt) {
  StartRun(GameMode::CLASSIC, {{"Summation", 0}, {"Subtraction", 0}, {"Multiplication", 1}, {"Division", 0}});
  TheLaser().enabled = false;
  RunFor(15.3);
  ASSERT_EQ(Boxes().size(), 3u);
  // Three boxes are few, but any other operation among them would be an error, as only
  // multiplication is switched on.
  for (auto* box : Boxes()) EXPECT_EQ(box->calculationType, CalculationType::MULTIPLICATION);
}

TEST_F(ClassicRunTest, TheContinueAnswersTheHighestBoxTheOlderOneAmongEqualHeights) {
  StartRun(GameMode::CLASSIC);
  TheLaser().enabled = false;
  RunFor(9.2);
  std::vector<QuestionPlatform*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  // Puts both boxes at the same height and stops their movement, so they are still level when the
  // continue picks one. The tie must go to boxes[0], the older, which leaves boxes[1] open.
  for (auto* box : boxes) box->gameObject->SetPosition({box->gameObject->Position().x, 8, 0});
  boxes[0]->fallSpeed = boxes[1]->fallSpeed = 0;
  boxes[0]->movingHorizontally = boxes[1]->movingHorizontally = false;
  Game().AskToContinue();
  EXPECT_TRUE(Shown("ContinuePanel"));
  EXPECT_EQ(Time::TimeScale(), 0);
  Press("ContinuePanel/ContinueButton");
  EXPECT_FALSE(Shown("ContinuePanel"));
  EXPECT_EQ(Time::TimeScale(), 1);
  ASSERT_EQ(Game().OpenPlatforms().size(), 1u);
  EXPECT_EQ(Game().OpenPlatforms()[0].get(), boxes[1]);
  EXPECT_EQ(Game().GetScore(), boxes[0]->answer == 0 ? 1 : boxes[0]->points);
}

TEST_F(ClassicRunTest, TheContinueWithNoOpenBoxClosesTheOfferAndTheRunGoesOn) {
  StartRun(GameMode::CLASSIC);
  // The message sought below is logged under the Warning level, so the level has to be lowered
  // before the offer is taken. It is put back afterwards for later tests, and the checks in
  // between are non-fatal, so a failure does not skip that step.
  Log::SetMinimumLevel(LogLevel::Info);
  Log::ClearCaptured();
  Game().AskToContinue();
  Press("ContinuePanel/ContinueButton");
  EXPECT_FALSE(Shown("ContinuePanel"));
  EXPECT_TRUE(Shown("GamePanel"));
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_NE(Log::Captured().find("none to answer"), std::string::npos);
  Log::SetMinimumLevel(LogLevel::Warning);
  EXPECT_NE(WaitForBox(), nullptr) << "the run goes on";
}

TEST_F(ClassicRunTest, DecliningTheOfferOnlyClosesIt) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  // The offer is opened by hand while the robot is still up, so declining leads back into the run
  // with the box still open.
  Game().AskToContinue();
  Press("ContinuePanel/DeclineButton");
  EXPECT_FALSE(Shown("ContinuePanel"));
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Game().GetScore(), 0);
  EXPECT_EQ(Game().OpenPlatforms().size(), 1u);
}

TEST_F(ClassicRunTest, KeysPlayThePadDuringARunAndNothingElse) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  // Mixes a keypad digit with digits of the top row, which must all end up in the same field.
  Key("Keypad 1");
  Key("2");
  Key("T");  // means nothing in this mode
  Key("1");
  EXPECT_EQ(Label("GamePanel/AnswerText"), box->answer == 121 ? "" : "121");
  Key("Backspace");
  EXPECT_EQ(Label("GamePanel/AnswerText"), "");
  std::string digits = std::to_string(box->answer);
  for (char d : digits) Key(std::string(1, d));
  EXPECT_EQ(Game().GetScore(), box->answer == 0 ? 1 : box->points);
}

TEST_F(ClassicRunTest, ThePKeyPausesAndResumesAndDigitsWaitWhilePaused) {
  StartRun(GameMode::CLASSIC);
  Key("P");
  EXPECT_TRUE(Game().IsGamePaused());
  // A digit pressed during the pause is dropped, not kept for later: after resuming, one more
  // press makes the field read 5 and not 55.
  Key("5");
  EXPECT_EQ(Label("GamePanel/AnswerText"), "");
  Key("P");
  EXPECT_FALSE(Game().IsGamePaused());
  Key("5");
  EXPECT_EQ(Label("GamePanel/AnswerText"), "5");
}

}  // namespace
}  // namespace game_scene
