// The question boxes inside the real game scene: classic boxes come into view, the single box fills the mode's labels.
#include <set>

#include "platform/camera.h"
#include "platform/sprite_renderer.h"
#include "questions/box_scene.h"
#include "scenario/game_scene.h"

namespace {

// Starts runs in classic, multiple choice and true/false mode and checks the question box that the
// real scene provides. A classic box has to be waited for and is then followed through its slide
// and fall. The other two modes have a single box, taken from the game straight after the start,
// whose labels, answer and points are checked.
class BoxesInGame : public game_scene::GameSceneTest {};

TEST_F(BoxesInGame, AClassicBoxSlidesFullyIntoViewWithItsQuestionThenFallsTowardsTheRobot) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box_scene::QuestionMarks(box->text->text), 1) << box->text->text;
  EXPECT_TRUE(box->GetComponent<SpriteRenderer>()->enabled);

  for (int i = 0; i < 60 && box->movingHorizontally; ++i) engine.RunFrame();
  ASSERT_FALSE(box->movingHorizontally);
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The orthographic size is half the visible height, so the aspect ratio turns it into half the
  // width: a size of 8 at 540x960 would give 4.5. Multiplying first keeps the division in floating
  // point.
  const float halfWidth = camera->orthographicSize * engine.ScreenWidth() / engine.ScreenHeight();
  const float boxHalfWidth = box->GetComponent<SpriteRenderer>()->size.x / 2;
  EXPECT_LE(std::abs(box->gameObject->Position().x) + boxHalfWidth, halfWidth) << "x " << box->gameObject->Position().x;

  const float y = box->gameObject->Position().y;
  RunFor(1);
  EXPECT_NEAR(y - box->gameObject->Position().y, box->fallSpeed, 0.05f);
}

TEST_F(BoxesInGame, TheMultipleChoiceBoxWritesTheQuestionAndFourDistinctChoicesOneRight) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  QuestionPlatform* box = Game().GetOnlyPlatform();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->GetComponent<SpriteRenderer>()->enabled) << "the seat shows this question";
  EXPECT_EQ(box_scene::QuestionMarks(Label("GamePanel/AnswerText")), 1);
  // A set drops duplicates, so four entries mean four different choices.
  std::set<std::string> shown;
  for (const Ref<Text>& button : Game().GetChoiceButtonsTexts()) {
    ASSERT_TRUE(button);
    shown.insert(button->text);
  }
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.count(std::to_string(box->GetAnswer())), 1u);
  EXPECT_EQ(box->GetPoints(), 2 * Game().GetDifficulty());
}

TEST_F(BoxesInGame, TheTrueFalseBoxShowsAWholeEquationOnTheLaserInFront) {
  StartRun(GameMode::TRUE_FALSE);
  QuestionPlatform* box = Game().GetOnlyPlatform();
  ASSERT_NE(box, nullptr);
  Text* label = Scene::Find("Laser/QuestionText")->GetComponent<Text>();
  EXPECT_EQ(box->text.get(), label);
  EXPECT_EQ(label->sortingOrder, 35);
  EXPECT_EQ(box_scene::QuestionMarks(label->text), 0);
  // The answer is a verdict here, 1 for true and -1 for false, not a number from the equation.
  EXPECT_TRUE(box->GetAnswer() == 1 || box->GetAnswer() == -1);
  EXPECT_EQ(box->GetPoints(), Game().GetDifficulty());
}

}  // namespace
