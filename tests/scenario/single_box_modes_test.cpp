// Multiple-choice and true/false runs on the real scene: answers, sprees, the tap zones and the continue.
#include "scenario/game_scene.h"

#include "platform/audio_source.h"
#include "platform/sprite_renderer.h"
#include "presentation/floating_text.h"
#include "presentation/sound_manager.h"

namespace game_scene {
namespace {

// These tests play runs that use the single box returned by GetOnlyPlatform, then read back the
// score, spree, laser, robot and labels. Questions are drawn by the game, so the fixture reads the
// current answer and turns "right" or "wrong" into the matching button or side of the screen. A
// run has to be started before the box is touched. An answer brings the next question into the
// same box, so tests save the old text, points or truth before they press or tap.
class SingleBoxTest : public GameSceneTest {
 protected:
  // Dereferences the platform without a check, so it may be called only once StartRun has made the
  // box.
  QuestionPlatform& Box() { return *Game().GetOnlyPlatform(); }

  // The choice button (1 to 4) that shows the right answer, or the first that does not.
  int Choice(bool right) {
    auto& labels = Game().GetChoiceButtonsTexts();
    // Labels are compared as text. With answer 12 and labels 7, 12, 9, 15, a right choice gives 2
    // and a wrong one gives 1, the first label that differs.
    for (int i = 0; i < 4; ++i)
      if ((labels[i]->text == std::to_string(Box().answer)) == right) return i + 1;
    // The failure does not stop the test, so a valid button number is still returned for the
    // caller to press.
    ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " choice";
    return 1;
  }
  void PressChoice(bool right) { Press("Choice-" + std::to_string(Choice(right))); }

  // Taps the side that says the equation is true (left) or false (right).
  void TapAnswer(bool right) {
    // An answer of 1 marks a true equation. For a false equation, a right tap gives false == true,
    // so the false side is tapped; a wrong tap gives false == false, so the true side is.
    bool sayTrue = (Box().answer == 1) == right;
    Tap(sayTrue ? X(0.2f) : X(0.8f), Y(0.5f));
  }

  // The text of the newest floating points label, or "".
  std::string NewestFloatingText() {
    // The last entry is taken as the newest, which relies on the search listing objects in the
    // order they were made.
    std::vector<FloatingText*> texts = Scene::FindObjectsOfType<FloatingText>();
    return texts.empty() || !texts.back()->textMesh ? "" : texts.back()->textMesh->text;
  }
  float MusicPitch() { return Scene::FindObjectOfType<SoundManager>()->musicPlayer->pitch; }
};

// The seat's question board belongs to the run: on the menu it would stand empty beside the cards.
TEST_F(SingleBoxTest, TheSeatsBoardShowsInTheRunNotOnTheMenu) {
  LoadMode(GameMode::MULTIPLE_CHOICE);
  auto boardDrawn = [&] {
    return TheRobot().gameObject->FindChild("Seat/BoxBackground")->GetComponent<SpriteRenderer>()->enabled;
  };
  EXPECT_FALSE(boardDrawn());
  Press("MenuPanel/PlayButton");
  EXPECT_TRUE(boardDrawn());
  EXPECT_NE(Label("GamePanel/AnswerText"), "");
}

// The plate under the laser carries the true/false equation; in the other modes a wrong answer raises the laser
// into view, and an empty plate hung below it.
TEST_F(SingleBoxTest, TheLasersEquationPlateShowsInTrueFalseRunsOnly) {
  // The plate is looked up on each call, because the loop below loads the scene anew for each mode
  // and a kept pointer would go stale.
  auto plateDrawn = [&] { return TheLaser().gameObject->FindChild("QuestionPlate")->GetComponent<SpriteRenderer>()->enabled; };
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    const bool wanted = mode == GameMode::TRUE_FALSE;
    LoadMode(mode);
    EXPECT_FALSE(plateDrawn()) << GameModeName(mode) << " menu";
    Press("MenuPanel/PlayButton");
    EXPECT_EQ(plateDrawn(), wanted) << GameModeName(mode) << " run";
    Press("GamePanel/PauseButton");
    // Pausing hides the plate even in true/false mode, so resuming has to bring it back there and
    // leave it hidden in the other two.
    EXPECT_FALSE(plateDrawn()) << GameModeName(mode) << " paused";
    Press("PausePanel/ResumeButton");
    EXPECT_EQ(plateDrawn(), wanted) << GameModeName(mode) << " resumed";
  }
}

TEST_F(SingleBoxTest, ARightChoiceScoresJumpsMovesTheLaserDownAndAsksTheNextQuestion) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  int points = Box().points;
  std::string question = Label("GamePanel/AnswerText");
  PressChoice(true);
  EXPECT_EQ(Game().GetScore(), points);
  EXPECT_EQ(Label("GamePanel/Score"), Caption(12, points));
  // A negative distance moves the laser down and a positive one raises it, as the wrong answer in
  // the next test does.
  EXPECT_EQ(TheLaser().answerDistanceToMove, -0.5f);
  EXPECT_EQ(NewestFloatingText(), Box().GetPointsWithCombo(points, 0));
  EXPECT_NE(Label("GamePanel/AnswerText"), question);
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 1);
}

TEST_F(SingleBoxTest, AWrongChoiceScoresNothingRaisesTheLaserAndAsksAgain) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  // One right answer first makes the spree 1; without it, the later check for 0 would pass even if
  // nothing was reset.
  PressChoice(true);
  int score = Game().GetScore();
  std::string question = Label("GamePanel/AnswerText");
  PressChoice(false);
  EXPECT_EQ(Game().GetScore(), score);
  EXPECT_EQ(TheLaser().answerDistanceToMove, 1.25f);
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 0);
  EXPECT_NE(Label("GamePanel/AnswerText"), question);
}

TEST_F(SingleBoxTest, TheChoiceKeysOneToFourPressTheChoiceButtons) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  int points = Box().points;
  Key(std::to_string(Choice(true)));
  EXPECT_EQ(Game().GetScore(), points);
  // A stray right answer would change the score and a stray wrong one would clear the spree, so
  // the two checks below catch both.
  Key("5");
  Key("Left");
  EXPECT_EQ(Game().GetScore(), points);
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 1) << "keys that mean nothing here change nothing";
}

// After n right answers in a row: the spree, the time scale and the pitch, and what the next answer adds.
struct SpreeCase {
  int rightAnswers;
  // Stops at 15, so 17 right answers in a row still expect 15.
  int spree;
  // Expected for both the time scale and the music pitch: 1.1 at a spree of 3 or 5, 1.2 at 6 and
  // 1.5 at 15.
  float speed;
};

class SpreeTest : public SingleBoxTest, public testing::WithParamInterface<SpreeCase> {};

TEST_P(SpreeTest, TheSpreeSetsBonusSpeedAndPitchAndAWrongAnswerResetsThem) {
  const SpreeCase& c = GetParam();
  StartRun(GameMode::MULTIPLE_CHOICE, {{"Difficulty", 4}});
  TheLaser().enabled = false;
  int expectedScore = 0;
  for (int n = 0; n < c.rightAnswers; ++n) {
    // The bonus is the difficulty times the spree before this answer, held at 15. The first answer
    // gets none, the fourth 4 * 3 = 12, and the seventeenth 4 * 15 = 60 although n is 16.
    expectedScore += Box().points + 4 * std::min(n, 15);
    std::string bonusText = Box().GetPointsWithCombo(Box().points, 4 * std::min(n, 15));
    PressChoice(true);
    // Stops at the first mismatch, since the expected score is a running sum and later answers
    // would fail with it.
    ASSERT_EQ(Game().GetScore(), expectedScore) << "answer " << n + 1;
    EXPECT_EQ(NewestFloatingText(), bonusText) << "answer " << n + 1;
  }
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), c.spree);
  EXPECT_FLOAT_EQ(Time::TimeScale(), c.speed);
  EXPECT_FLOAT_EQ(MusicPitch(), c.speed);

  PressChoice(false);
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 0);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(MusicPitch(), 1);
  int before = Game().GetScore();
  PressChoice(true);
  EXPECT_EQ(Game().GetScore(), before + Box().points) << "no bonus after the reset";
}

// The cases stand on both sides of the steps at 3 and 6, and at and past the limit of 15.
INSTANTIATE_TEST_SUITE_P(Sprees, SpreeTest,
                         testing::Values(SpreeCase{2, 2, 1.0f}, SpreeCase{3, 3, 1.1f}, SpreeCase{5, 5, 1.1f},
                                         SpreeCase{6, 6, 1.2f}, SpreeCase{15, 15, 1.5f}, SpreeCase{17, 15, 1.5f}));

TEST_F(SingleBoxTest, AnAnswerOfZeroIsWorthOnePlusTheBonus) {
  StartRun(GameMode::MULTIPLE_CHOICE, {{"Difficulty", 3}});
  PressChoice(true);
  int score = Game().GetScore();
  // A zero is forced rather than waited for. The box and the third label are changed together so
  // that Choice-3 shows the right answer. After one right answer at difficulty 3, the gain is 1 +
  // 3 * 1 = 4.
  Box().answer = 0;
  Game().GetChoiceButtonsTexts()[2]->text = "0";
  Press("Choice-3");
  EXPECT_EQ(Game().GetScore(), score + 1 + 3);
  EXPECT_EQ(NewestFloatingText(), Box().GetPointsWithCombo(1, 3));
}

TEST_F(SingleBoxTest, TheMultipleChoiceContinueAddsSixPointsAndSixQuestionsWithoutTouchingTheSpree) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  PressChoice(true);
  PressChoice(true);
  int score = Game().GetScore();
  Game().AskToContinue();
  std::vector<std::string> questions{Label("GamePanel/AnswerText")};
  Press("ContinuePanel/ContinueButton");
  questions.push_back(Label("GamePanel/AnswerText"));
  // Samples the label after each frame for 0.8 seconds of game time, so the clock must be running
  // again after the press. The list already holds the old question and the one shown after the
  // press; five more changes make seven.
  for (double end = Time::GameTime() + 0.8; Time::GameTime() < end;) {
    engine.RunFrame();
    if (Label("GamePanel/AnswerText") != questions.back()) questions.push_back(Label("GamePanel/AnswerText"));
  }
  EXPECT_EQ(Game().GetScore(), score + 6);
  EXPECT_EQ(questions.size(), 7u) << "the first question and six new ones";
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 2);
}

TEST_F(SingleBoxTest, ARightTapScoresSwingsToThatSideAndAsksTheNextEquation) {
  StartRun(GameMode::TRUE_FALSE);
  int points = Box().points;
  bool equationTrue = Box().answer == 1;
  // The equation is split between the panel's label and the box's text, so the halves are joined:
  // one of them alone could stay the same.
  std::string equation = Label("GamePanel/AnswerText") + Box().text->text;
  TapAnswer(true);
  EXPECT_EQ(Game().GetScore(), points);
  EXPECT_EQ(TheLaser().answerDistanceToMove, -0.05f);
  EXPECT_EQ(TheRobot().target.get(), equationTrue ? RegisteredField<ObjectRef>(Game(), "platformTrue").get() : RegisteredField<ObjectRef>(Game(), "platformFalse").get());
  EXPECT_EQ(NewestFloatingText(), Box().GetPointsWithCombo(points, 0));
  EXPECT_NE(Label("GamePanel/AnswerText") + Box().text->text, equation);
}

TEST_F(SingleBoxTest, AWrongTapStillSwingsToTheChosenSideRaisesTheLaserAndResetsTheSpree) {
  StartRun(GameMode::TRUE_FALSE);
  TapAnswer(true);
  // A wrong tap says the opposite of the truth, so a true equation sends the robot to
  // platformFalse.
  bool sayTrue = Box().answer != 1;
  std::string equation = Box().text->text;
  TapAnswer(false);
  EXPECT_EQ(Game().GetCorrectAnswersSpree(), 0);
  EXPECT_EQ(TheLaser().answerDistanceToMove, 1.0f);
  EXPECT_EQ(TheRobot().target.get(), sayTrue ? RegisteredField<ObjectRef>(Game(), "platformTrue").get() : RegisteredField<ObjectRef>(Game(), "platformFalse").get());
  EXPECT_NE(Box().text->text, equation);
}

// Screen pixels of a 540 x 960 screen; the band is 240 < y < 816, the sides x < 216 and x > 324.
struct TapCase {
  float x;
  float y;
  bool answers;
};

class TapZoneTest : public SingleBoxTest, public testing::WithParamInterface<TapCase> {};

TEST_P(TapZoneTest, OnlyTapsInsideTheBandAndOutsideTheMiddleAnswer) {
  StartRun(GameMode::TRUE_FALSE);
  // The pixel edges in the table hold only for this screen size, so another size stops the test.
  ASSERT_EQ(engine.ScreenWidth(), 540);
  ASSERT_EQ(engine.ScreenHeight(), 960);
  Tap(GetParam().x, GetParam().y);
  // The drawn equation decides whether the tap is right or wrong, so movement in either direction
  // counts as an answer.
  EXPECT_EQ(TheLaser().fastMoving || TheLaser().answerDistanceToMove != 0, GetParam().answers);
}

// Each edge is tried one pixel apart, and the edge pixel itself does not answer: 215 does and 216
// does not.
INSTANTIATE_TEST_SUITE_P(Edges, TapZoneTest,
                         testing::Values(TapCase{215, 500, true}, TapCase{216, 500, false}, TapCase{270, 500, false},
                                         TapCase{324, 500, false}, TapCase{325, 500, true}, TapCase{100, 240, false},
                                         TapCase{100, 241, true}, TapCase{100, 816, false}, TapCase{100, 815, true},
                                         TapCase{500, 815, true}));

TEST_F(SingleBoxTest, ATapIsNoAnswerWhilePausedWhileTheOfferShowsOrOnAWidget) {
  StartRun(GameMode::TRUE_FALSE);
  // Works as a sign only while no tap has been answered, which is why the tap that must succeed
  // comes last.
  auto answered = [&] { return TheLaser().answerDistanceToMove != 0; };
  Key("P");
  Tap(X(0.2f), Y(0.5f));
  EXPECT_FALSE(answered()) << "paused";
  Key("P");

  Game().AskToContinue();
  Tap(X(0.2f), Y(0.5f));
  EXPECT_FALSE(answered()) << "offer shown";
  Press("ContinuePanel/DeclineButton");

  // A button in the left band of the game view.
  GameObject* widget = engine.CreateObject("Widget", Scene::Find("Canvas/GamePanel"));
  auto* rect = widget->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.2f, 0.5f};
  rect->sizeDelta = {200, 200};
  widget->AddComponent<Image>();
  Tap(X(0.2f), Y(0.5f));
  EXPECT_FALSE(answered()) << "on a widget";
  // The same side, clear of the widget: this shows that the widget blocked the tap before it, not
  // the place or a run that had ended.
  Tap(X(0.2f), Y(0.35f));
  EXPECT_TRUE(answered()) << "beside it";
}

TEST_F(SingleBoxTest, TheArrowAndLetterKeysAnswerTrueOrFalse) {
  StartRun(GameMode::TRUE_FALSE);
  for (const char* key : {"Left", "Right", "T", "F"}) {
    int spree = Game().GetCorrectAnswersSpree();
    int before = Game().GetScore();
    bool saysTrue = std::string(key) == "Left" || std::string(key) == "T";
    // Whether a key is right depends on the drawn equation, so both outcomes are worked out for
    // each key.
    bool right = (Box().answer == 1) == saysTrue;
    Key(key);
    EXPECT_EQ(Game().GetScore() > before, right) << key;
    EXPECT_EQ(Game().GetCorrectAnswersSpree(), right ? spree + 1 : 0) << key;
  }
}

TEST_F(SingleBoxTest, TheTrueFalseContinueHealsMovesTheLaserDownAndHangsTheRobotOnTheTruePlatform) {
  StartRun(GameMode::TRUE_FALSE);
  TapAnswer(false);
  int score = Game().GetScore();
  Game().AskToContinue();
  Key("C");
  EXPECT_FALSE(Shown("ContinuePanel"));
  EXPECT_EQ(Time::TimeScale(), 1);
  // Unlike the multiple-choice continue, this one adds no points.
  EXPECT_EQ(Game().GetScore(), score);
  EXPECT_EQ(TheLaser().answerDistanceToMove, -3.0f);
  EXPECT_EQ(TheRobot().target.get(), RegisteredField<ObjectRef>(Game(), "platformTrue").get());
  EXPECT_TRUE(TheRobot().immuneToLaser);
  EXPECT_NEAR(TheRobot().torsoCurrentHeight, TheRobot().torsoInitialHeight / 2, 1e-4);
}

}  // namespace
}  // namespace game_scene
