// The real scene against what the code looks up: every named object, every binding, every configured field.
#include "scenario/game_scene.h"

#include "platform/registry.h"

namespace game_scene {
namespace {

// Compares the loaded scene with the names the code relies on, without starting a run. Bindings
// are resolved through the type registry, the way a method name in the scene file leads to a
// component, and their arguments are checked against the method found. Fields of the run
// controller are read by their registered names, and widgets by their path under the Canvas.
// Renaming an object, method or field on one side alone makes a test here fail.
class SceneNamesTest : public GameSceneTest {
 protected:
  // The method a binding reaches on its target (the first component that has it), or null.
  static const MethodInfo* Handler(const ObjectRef& target, const std::string& method) {
    // An unset target gives null just as an unknown method does, so the callers report both as a
    // binding that leads nowhere.
    if (!target) return nullptr;
    // Components are tried in their order on the object, and one without type information is
    // skipped. If two had a method of the same name, the first would win.
    for (auto& c : target->Components())
      if (const MethodInfo* found = c->typeInfo ? c->typeInfo->FindMethod(method) : nullptr) return found;
    return nullptr;
  }
};

// Every button and slider calls a method that its target has; text methods get a text, sliders call plain ones.
TEST_F(SceneNamesTest, EveryBindingNamesAMethodOfItsTarget) {
  Load();
  std::vector<Button*> buttons = Scene::FindObjectsOfType<Button>();
  // A lower bound, so the loop cannot pass by finding few buttons or none; adding buttons to the
  // scene does not break it.
  EXPECT_GE(buttons.size(), 45u);
  for (Button* button : buttons) {
    const MethodInfo* handler = Handler(button->target, button->method);
    ASSERT_NE(handler, nullptr) << button->gameObject->Path() << " calls " << button->method;
    // Only methods that take a text are held to this; for the others an empty text argument is no
    // mistake.
    if (handler->argument == MethodInfo::Argument::String) {
      EXPECT_FALSE(button->textArgument.empty()) << button->gameObject->Path();
    }
  }
  for (Slider* slider : Scene::FindObjectsOfType<Slider>()) {
    const MethodInfo* handler = Handler(slider->target, slider->method);
    ASSERT_NE(handler, nullptr) << slider->gameObject->Path();
    // A slider's handler takes no argument, so it has to read the new value from the slider
    // itself.
    EXPECT_EQ(handler->argument, MethodInfo::Argument::None);
  }
}

TEST_F(SceneNamesTest, TheNumberPadAndTheChoiceButtonsPassTheirOwnDigitAndIndex) {
  Load();
  for (int digit = 0; digit < 10; ++digit) {
    GameObject* key = Scene::Find("Canvas/GamePanel/ClassicMode/Key" + std::to_string(digit));
    ASSERT_NE(key, nullptr) << digit;
    // The digit travels as text, so the key named Key7 must pass "7"; a key copied in the scene
    // with its old argument would type the wrong digit.
    EXPECT_EQ(key->GetComponent<Button>()->textArgument, std::to_string(digit));
  }
  for (int k = 0; k < 4; ++k) {
    // The names count from 1 but the arguments from 0: Choice-3 must pass 2, the index of its
    // label among the four choice texts.
    Button* choice = Scene::Find("Canvas/GamePanel/MultipleChoiceMode/Choice-" + std::to_string(k + 1))->GetComponent<Button>();
    EXPECT_EQ(choice->method, "ClickMultipleChoiceButton");
    EXPECT_EQ(choice->argument, k);
  }
  for (int organ = 0; organ < 6; ++organ) {
    for (const char* side : {"Left", "Right"}) {
      // Unlike the choices, the arrows count from 0 in their names too, so LeftArrow-4 and
      // RightArrow-4 both pass 4, and the side alone tells them apart.
      GameObject* arrow = Scene::Find("Canvas/CustomizationPanel/" + std::string(side) + "Arrow-" + std::to_string(organ));
      ASSERT_NE(arrow, nullptr) << side << organ;
      EXPECT_EQ(arrow->GetComponent<Button>()->argument, organ);
    }
  }
}

TEST_F(SceneNamesTest, TheRunControllerFoundEveryWidgetAndTheSceneConfiguredTheRest) {
  Load();
  GameManager& g = Game();
  // After loading, these must be set and still be templates, since a run makes its boxes and
  // platforms from them. The pointers let the loop look at the fields themselves without copying
  // the references.
  for (const ObjectRef* box : {&RegisteredField<ObjectRef>(g, "boxSummation"), &RegisteredField<ObjectRef>(g, "boxSubtraction"), &RegisteredField<ObjectRef>(g, "boxMultiplication"), &RegisteredField<ObjectRef>(g, "boxDivision"),
                               &RegisteredField<ObjectRef>(g, "boxMultipleChoice"), &RegisteredField<ObjectRef>(g, "boxTrueFalse"), &RegisteredField<ObjectRef>(g, "platformTrue"), &RegisteredField<ObjectRef>(g, "platformFalse")})
    EXPECT_TRUE(*box && (*box)->IsTemplate());
  // An unset reference counts as false, so a single missing panel fails the whole line; the lines
  // below check the labels, controls and partners in the same way.
  EXPECT_TRUE(RegisteredField<Ref<CanvasGroup>>(g, "groupPause") && RegisteredField<Ref<CanvasGroup>>(g, "groupMenu") && RegisteredField<Ref<CanvasGroup>>(g, "groupCustomization") && RegisteredField<Ref<CanvasGroup>>(g, "groupGame") && RegisteredField<Ref<CanvasGroup>>(g, "groupContinue"));
  EXPECT_TRUE(RegisteredField<Ref<CanvasGroup>>(g, "groupGameClassic") && RegisteredField<Ref<CanvasGroup>>(g, "groupGameMultipleChoice") && RegisteredField<Ref<CanvasGroup>>(g, "groupGameTrueFalse"));
  EXPECT_TRUE(g.GetAnswerText() && RegisteredField<Ref<Text>>(g, "scoreText") && RegisteredField<Ref<Text>>(g, "difficultyText") && RegisteredField<Ref<Text>>(g, "difficultySliderText") && RegisteredField<Ref<Text>>(g, "dialogueText"));
  EXPECT_TRUE(RegisteredField<Ref<Slider>>(g, "difficultySlider") && RegisteredField<Ref<Image>>(g, "sliderBG") && RegisteredField<Ref<Image>>(g, "difficultyLockImage") && RegisteredField<Ref<RawImage>>(g, "redMask2") && RegisteredField<Ref<Animator>>(g, "canvasAnimator"));
  EXPECT_TRUE(RegisteredField<Ref<SpriteRenderer>>(g, "laserSprite") && g.GetRobot() && RegisteredField<Ref<XMLParser>>(g, "parser") && RegisteredField<Ref<SoundManager>>(g, "soundManager") && RegisteredField<Ref<Leaderboard>>(g, "leaderboard") && RegisteredField<ObjectRef>(g, "mask"));
  // Arrays are checked slot by slot, as a list in the scene that is one entry short would leave
  // just its last slot empty.
  for (auto& label : RegisteredField<std::array<Ref<Text>, 4>>(g, "choiceButtonTexts")) EXPECT_TRUE(label);
  for (auto& button : RegisteredField<std::array<Ref<CanvasGroup>, 4>>(g, "calculationButtons")) EXPECT_TRUE(button);
  // Sprites are held as values and not as references, so an unset one shows by being empty.
  for (const Sprite* face : {&RegisteredField<Sprite>(g, "spriteLocked"), &RegisteredField<Sprite>(g, "spriteUnlocked"), &RegisteredField<Sprite>(g, "soundOn"), &RegisteredField<Sprite>(g, "soundOff"), &RegisteredField<Sprite>(g, "musicOn"), &RegisteredField<Sprite>(g, "musicOff")})
    EXPECT_FALSE(face->Empty());
  // With these bounds and whole steps the slider can give 1 to 8 but never 0 or a fraction, so the
  // default difficulty fits without being clamped.
  EXPECT_GE(RegisteredField<Ref<Slider>>(g, "difficultySlider")->minValue, 1);
  EXPECT_GE(RegisteredField<Ref<Slider>>(g, "difficultySlider")->maxValue, 8) << "the slider must hold the default difficulty";
  EXPECT_TRUE(RegisteredField<Ref<Slider>>(g, "difficultySlider")->wholeNumbers);
  // Looked up by full path, so moving a button to another panel fails here as surely as renaming
  // it, and the message gives the path that no longer leads to it.
  for (const char* path : {"ContinuePanel/ContinueButton", "ContinuePanel/DeclineButton", "MenuPanel/PlayButton",
                           "MenuPanel/CustomizationButton", "CustomizationPanel/PlayButton",
                           "CustomizationPanel/BackButton", "GamePanel/PauseButton", "PausePanel/ResumeButton",
                           "PausePanel/RestartButton", "GamePanel/ClassicMode/DeleteButton", "MenuPanel/SoundButton",
                           "MenuPanel/MusicButton", "MenuPanel/LanguageButton"})
    EXPECT_NE(Scene::Find(std::string("Canvas/") + path), nullptr) << path;
}

}  // namespace
}  // namespace game_scene
