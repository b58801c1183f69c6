// What a player sees and hears of an answer and of a run's end: the solution after a wrong answer, the flash
// of a right one, the spree meter, the end card, and the words and keys of the pause and continue dialogs.
#include "scenario/game_scene.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/sprite_renderer.h"
#include "presentation/floating_text.h"
#include "store/settings_keys.h"

namespace game_scene {
namespace {

// Plays the real scene mostly through its buttons and keys and reads the outcome from labels,
// colours, scales and component states. The fixture picks a right or wrong answer by looking at
// the open question, and ends a run by dropping the robot out of view and declining the offer. A
// fatal check inside a helper leaves only that helper, so the calling test still runs on. In the
// single-box modes a question's texts must be read before it is answered, because the answer
// brings the next question at once.
class AnswerFeedbackTest : public GameSceneTest {
 protected:
  // Looked up anew at each call, so after an answer it gives the question open by then, not the
  // one just answered.
  QuestionPlatform& Box() { return *Game().GetOnlyPlatform(); }

  // Compares the button labels with the answer as text. Labels count from 0 and buttons from 1, so
  // a match in labels[2] presses Choice-3.
  void AnswerRight() {
    auto& labels = Game().GetChoiceButtonsTexts();
    for (int i = 0; i < 4; ++i)
      if (labels[i]->text == std::to_string(Box().answer)) return Press("Choice-" + std::to_string(i + 1));
    FAIL() << "no right choice";
  }
  // Meant for the two single-box modes. In true/false an answer of 1 marks a true equation and -1
  // a false one, and the key pressed is the one for the opposite verdict; otherwise the first
  // choice that differs from the answer is pressed.
  void AnswerWrong(GameMode mode) {
    if (mode == GameMode::TRUE_FALSE) {
      Key(Box().answer == 1 ? "Right" : "Left");
      return;
    }
    auto& labels = Game().GetChoiceButtonsTexts();
    for (int i = 0; i < 4; ++i) {
      if (labels[i]->text != std::to_string(Box().answer)) {
        Press("Choice-" + std::to_string(i + 1));
        return;
      }
    }
    FAIL() << "no wrong choice";
  }

  // The world labels that show a text, with their alpha; a solution is the only one in the scene's green.
  std::vector<Text*> WorldLabelsShowing(const std::string& text) {
    std::vector<Text*> found;
    // The results are plain pointers. A caller that runs frames afterwards has to take a Ref
    // first, since a label may be destroyed in the meantime.
    for (FloatingText* floating : Scene::FindObjectsOfType<FloatingText>())
      if (floating->textMesh && floating->textMesh->text == text) found.push_back(floating->textMesh.get());
    return found;
  }

  // Runs until the robot's head flies: the offer declined, the robot dropped out of sight.
  void LoseTheRun() {
    Robot& robot = TheRobot();
    // Switched off before the move, so that the joint does not act on the robot while it is out of
    // view.
    robot.joint->enabled = false;
    // The orthographic size is half the height of the view, so camera height minus size is the
    // lower edge; the robot goes three units below it.
    float viewBottom = Camera::Main()->gameObject->Position().y - Camera::Main()->orthographicSize;
    robot.gameObject->SetPosition({0, viewBottom - 3, 0});
    // Both waits are capped at 120 frames, two seconds, so a run that never ends fails the check
    // after the loop instead of hanging the test.
    for (int i = 0; i < 120 && !Game().IsContinueOffered(); ++i) engine.RunFrame();
    ASSERT_TRUE(Game().IsContinueOffered());
    Press("ContinuePanel/DeclineButton");
    for (int i = 0; i < 120 && !robot.headFlying; ++i) engine.RunFrame();
    ASSERT_TRUE(robot.headFlying);
  }
  CanvasGroup& EndCard() { return Panel("GamePanel/EndCard"); }
  // Reads the enabled flag rather than the words, because the label holds "New record!" even when
  // no record was made.
  bool RecordShown() { return Scene::Find("Canvas/GamePanel/EndCard/Record")->GetComponent<Text>()->enabled; }
  bool Drawn(const std::string& path) { return Scene::Find("Canvas/" + path)->GetComponent<Image>()->enabled; }
};

class WrongAnswerTest : public AnswerFeedbackTest, public testing::WithParamInterface<GameMode> {};

// The question just missed comes back solved, over the next one, and stays readable for 0.7 s.
TEST_P(WrongAnswerTest, ShowsTheSolvedQuestionInGreenForSevenTenthsOfASecond) {
  StartRun(GetParam());
  const std::string solved = Box().SolvedQuestion();
  AnswerWrong(GetParam());
  EXPECT_NE(Box().SolvedQuestion(), solved) << "the next question came at once";
  std::vector<Text*> shown = WorldLabelsShowing(solved);
  ASSERT_EQ(shown.size(), 1u) << "\"" << solved << "\" is shown once";
  Text& label = *shown[0];
  EXPECT_GT(label.color.g, label.color.r) << "in green";
  // A Ref turns false once its label is destroyed, which is what the last check relies on; the
  // plain reference must not be used after that.
  Ref<Text> kept(&label);
  Frames(40);  // 0.67 s
  ASSERT_TRUE(kept) << "still there after 0.67 s";
  EXPECT_EQ(kept->color.a, 1) << "not yet fading";
  // Eighty frames in all, about 1.33 s, so the fade and the removal have some 0.6 s after the 0.7
  // s of full display.
  Frames(40);
  EXPECT_FALSE(kept) << "gone a moment later";
}

// A child tapping fast and wrong: each solution takes the place of the one before, so the words never pile up
// into an unreadable heap over the robot or the laser.
TEST_P(WrongAnswerTest, AQuickSecondWrongAnswerReplacesTheFirstSolution) {
  StartRun(GetParam());
  const std::string first = Box().SolvedQuestion();
  AnswerWrong(GetParam());
  // Read between the two answers, as the second answer replaces this question too. The texts must
  // differ, or the two counts below would look for the same label.
  const std::string second = Box().SolvedQuestion();
  ASSERT_NE(first, second);
  AnswerWrong(GetParam());
  EXPECT_TRUE(WorldLabelsShowing(first).empty()) << "\"" << first << "\" still shows under the next solution";
  EXPECT_EQ(WorldLabelsShowing(second).size(), 1u);
}

// Classic is left out because AnswerWrong knows only the true/false keys and the choice buttons; a
// missed classic box has its own test below.
INSTANTIATE_TEST_SUITE_P(SingleBoxModes, WrongAnswerTest,
                         testing::Values(GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE),
                         [](const testing::TestParamInfo<GameMode>& info) { return GameModeName(info.param); });

TEST_F(AnswerFeedbackTest, TheSolutionOfATrueFalseEquationIsTheTrueOne) {
  StartRun(GameMode::TRUE_FALSE);
  // A true equation already equals its solution and would prove nothing, so the box is asked again
  // until its equation is false, at most 20 times.
  for (int tries = 0; tries < 20 && Box().answer == 1; ++tries) Box().AskAgain();
  ASSERT_EQ(Box().answer, -1);
  const std::string shownEquation = Box().text->text;
  const std::string solved = Box().SolvedQuestion();
  EXPECT_NE(solved, shownEquation) << "a false equation is corrected, not repeated";
  // Only the part before the equals sign is compared: if 3+4=8 were solved as 3+4=7, both sides
  // would give 3+4.
  EXPECT_EQ(solved.substr(0, solved.find('=')), shownEquation.substr(0, shownEquation.find('='))) << "same terms";
  AnswerWrong(GameMode::TRUE_FALSE);
  EXPECT_EQ(WorldLabelsShowing(solved).size(), 1u);
}

// In classic a number that fits no box is no answer; the box missed is the one to learn from.
TEST_F(AnswerFeedbackTest, AClassicBoxThatFallsPastUnansweredShowsItsSolutionInGreen) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  const Color ink = box->text->color;
  const std::string solved = box->SolvedQuestion();
  Ref<QuestionPlatform> missed(box);
  // Runs for at most 30 s, until the box is no longer the oldest open one. The order of the
  // conditions matters: the Ref is tested first, and the list must be known not to be empty before
  // front() is called.
  for (int i = 0; i < 60 * 30 && missed && !Game().OpenPlatforms().empty() && Game().OpenPlatforms().front() == missed;
       ++i)
    engine.RunFrame();
  ASSERT_TRUE(missed) << "still falling below the robot";
  // Here the box's own label turns into the solution, unlike the single-box modes, where a
  // separate floating label shows it.
  EXPECT_EQ(missed->text->text, solved);
  EXPECT_NE(missed->text->color, ink);
  EXPECT_GT(missed->text->color.g, missed->text->color.r) << "in green";
}

TEST_F(AnswerFeedbackTest, AnAnsweredClassicBoxKeepsItsInkAndFlashes) {
  StartRun(GameMode::CLASSIC);
  QuestionPlatform* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  const Color ink = box->text->color;
  SpriteRenderer& flash = *box->gameObject->FindChild("Flash")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(flash.color.a, 0) << "no flash before the answer";
  Type(box->answer);
  // Three frames are 0.05 s, early enough to catch the flash while it is still strong; 40 more
  // bring the total to about 0.72 s, when it must be gone.
  Frames(3);
  EXPECT_GT(flash.color.a, 0.5f) << "a right answer flashes its box";
  Frames(40);
  EXPECT_EQ(flash.color.a, 0) << "and the flash is over";
  EXPECT_EQ(box->text->color, ink);
}

TEST_F(AnswerFeedbackTest, TheSpreeMeterFillsToTheCapAndEmptiesOnAWrongAnswer) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  // The fill is measured by its right anchor, which runs from 0 to 1 as a share of the track:
  // three right answers out of a cap of 15 give 0.2.
  auto fill = [] { return Scene::Find("Canvas/GamePanel/SpreeMeter/Track/Fill")->GetComponent<RectTransform>()->anchorMax.x; };
  auto flame = [] { return Scene::Find("Canvas/GamePanel/SpreeMeter/Flame")->localScale.x; };
  EXPECT_EQ(fill(), 0);
  float smallFlame = flame();
  struct Step {
    int rightAnswers;  // in a row, from the start
    float filled;
  };
  const Step steps[] = {{1, 1 / 15.0f}, {3, 3 / 15.0f}, {15, 1}, {17, 1}};
  int given = 0;
  for (const Step& step : steps) {
    // The counter carries over from step to step, so the four steps give 1, 2, 12 and 2 further
    // answers. The last two go past the cap, and both fill and count must stay at 15.
    for (; given < step.rightAnswers; ++given) AnswerRight();
    EXPECT_NEAR(fill(), step.filled, 1e-5) << "after " << step.rightAnswers << " right answers";
    EXPECT_EQ(Label("GamePanel/SpreeMeter/Count"), std::to_string(std::min(step.rightAnswers, 15)));
  }
  EXPECT_GT(flame(), smallFlame) << "the flame grew";
  AnswerWrong(GameMode::MULTIPLE_CHOICE);
  EXPECT_EQ(fill(), 0);
  EXPECT_EQ(flame(), smallFlame);
}

// The run always ends with 120 points, so storedBest alone decides: 100 is beaten, while an equal
// 120 is no record.
struct EndCase {
  const char* name;
  int storedBest;
  bool record;
};

class EndCardTest : public AnswerFeedbackTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndCardTest, ShowsTheScoreAndARecordOnlyWhenTheBestIsBeaten) {
  StartRun(GameMode::MULTIPLE_CHOICE, {{StoreKey::HIGH_SCORE_MULTIPLE_CHOICE, GetParam().storedBest}});
  EXPECT_EQ(EndCard().alpha, 0) << "hidden during the run";
  // Sets the score directly, so the result does not depend on what the questions drawn were worth.
  RegisteredField<int>(Game(), "currentScore") = 120;
  LoseTheRun();
  EXPECT_EQ(EndCard().alpha, 1);
  EXPECT_EQ(Label("GamePanel/EndCard/Score"), Caption(12, 120));
  EXPECT_EQ(Label("GamePanel/EndCard/Record"), "New record!");
  EXPECT_EQ(RecordShown(), GetParam().record);
  EXPECT_EQ(Drawn("GamePanel/EndCard/Trophy"), GetParam().record) << "the trophy in the card's band";
  EXPECT_EQ(Drawn("GamePanel/EndCard/Star"), !GetParam().record) << "or a star, so the band is never empty";
  EXPECT_FALSE(Scene::Find("Canvas/GamePanel/AnswerText")->GetComponent<Text>()->enabled)
      << "the last question no longer shows under the card";
  // The two waits close in on the return to the menu: the run must still be on 2.4 s after the
  // head flies, and the reload is completed after 2.6 s.
  RunFor(2.4);
  ASSERT_TRUE(Game().IsGameStarted()) << "still the run's last seconds";
  EXPECT_EQ(EndCard().alpha, 1) << "shown until the menu comes back";
  RunFor(0.2);
  FinishReload();
  EXPECT_FALSE(Game().IsGameStarted());
  EXPECT_EQ(EndCard().alpha, 0) << "the menu's game view starts without it";
}

INSTANTIATE_TEST_SUITE_P(Scores, EndCardTest,
                         testing::Values(EndCase{"BestBeaten", 100, true}, EndCase{"BestEqualled", 120, false},
                                         EndCase{"BestNotReached", 500, false}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The expected words for one value of the stored language setting.
struct DialogWords {
  int language;
  const char* pause;
  const char* question;
  const char* yes;
  const char* no;
  const char* enter;
};

class DialogWordsTest : public AnswerFeedbackTest, public testing::WithParamInterface<DialogWords> {};

TEST_P(DialogWordsTest, ThePauseAndContinueDialogsSayWhatTheirIconsMean) {
  const DialogWords& words = GetParam();
  StartRun(GameMode::CLASSIC, {{StoreKey::LANGUAGE, words.language}});
  Game().AskToContinue();
  EXPECT_EQ(Label("ContinuePanel/Title"), words.question);
  EXPECT_EQ(Label("ContinuePanel/ContinueButton/Text"), words.yes);
  EXPECT_EQ(Label("ContinuePanel/DeclineButton/Text"), words.no);
  EXPECT_EQ(Label("ContinuePanel/Keys/CKey"), "C");
  EXPECT_EQ(Label("ContinuePanel/Keys/EnterKey"), words.enter);
  EXPECT_TRUE(Scene::Find("Canvas/ContinuePanel/Keys")->ActiveInHierarchy()) << "a keyboard is at hand here";
  // Closes the offer first, so that the pause dialog is opened from a running game.
  Press("ContinuePanel/DeclineButton");
  Key("P");
  EXPECT_EQ(Label("PausePanel/Title"), words.pause);
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogWordsTest,
                         testing::Values(DialogWords{0, "Pause", "Continue?", "Yes", "No", "Enter"},
                                         DialogWords{5, "Pausa", "\u00bfContinuar?", "S\u00ed", "No", "Intro"}),
                         [](const testing::TestParamInfo<DialogWords>& info) {
                           // Gives names such as Pause0 and Pausa5. A test name may hold only
                           // letters, digits and underscores, which rules out the question with
                           // its punctuation.
                           return std::string(info.param.pause) + std::to_string(info.param.language);
                         });

class EnterTest : public AnswerFeedbackTest, public testing::WithParamInterface<const char*> {};

// The multiple-choice continue's help is seen in the score: one point at once.
TEST_P(EnterTest, EnterTakesTheContinueAsCDoes) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  Game().AskToContinue();
  // Declining would also close the offer and restore the time scale, so only the added point tells
  // the two apart.
  int score = Game().GetScore();
  Key(GetParam());
  EXPECT_FALSE(Game().IsContinueOffered());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Game().GetScore(), score + 1) << "continued, not declined";
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterTest, testing::Values("C", "Return", "Keypad Enter"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           // Test names may not contain spaces, so "Keypad Enter" becomes
                           // KeypadEnter: remove shifts the kept characters forward and erase cuts
                           // off the rest.
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

}  // namespace
}  // namespace game_scene
