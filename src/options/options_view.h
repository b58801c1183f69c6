// OptionsView: the Options panel of the menu (one row a picture, a word and a switch) and what each option
// changes in the game scene. Its operations are split over options_view.cpp (the panel) and
// option_effects.cpp (applying the options).
#pragma once

#include <array>

#include "options/player_options.h"
#include "platform/component.h"
#include "platform/ref.h"

class Animator;
class CanvasGroup;
class GameManager;
class Image;
class Laser;
class RawImage;
class Text;
class XMLParser;

class OptionsView : public Component {
 public:
  using Option = PlayerOptions::Option;

  static constexpr float GENTLE_START_SECONDS = 60;  // game time of a run that starts gently
  static constexpr float GENTLE_FALL_FACTOR = 0.6f;  // box fall speed during the gentle start
  static constexpr float GENTLE_CREEP_FACTOR = 0.5f;  // laser creep during the gentle start
  static constexpr float SOFTER_VOLUME = 0.45f;       // effects and music with softer sounds
  static constexpr float LARGER_TEXT_SCALE = 1.25f;   // every text's size with larger text
  static constexpr float CALM_SLIDE_SPEED = 1.75f;    // the views' slides play this much faster with reduced motion
  static constexpr float CALM_PARTICLE_SHARE = 0.35f;  // the share of sparks and smoke left with reduced motion
  static constexpr const char* TEXT_TITLE = "Options";
  static constexpr const char* TEXT_GENTLE_BADGE = "GentleStartShown";

  static void Reflect(TypeBuilder<OptionsView>& t) {
    t.Method("ClickOptionsButton", &OptionsView::ClickOptionsButton)
        .Method("ClickOptionsBackButton", &OptionsView::ClickOptionsBackButton)
        .Method("ClickOption", &OptionsView::ClickOption);
  }

  // Whether an option is on in the scene's view; every option is off in a scene without one.
  static bool IsOn(Option option);

  void Awake() override;
  void Start() override;
  void Update() override;

  void ClickOptionsButton();
  void ClickOptionsBackButton();
  // index: the row, a value of Option.
  void ClickOption(int index);
  bool IsOpen() const { return open; }
  const PlayerOptions& Options() const { return options; }

 private:
  void WriteTexts();
  void ShowSwitch(Option option);
  void Apply(Option option);
  void ApplyAll();
  void ApplyReadAloud();
  void ApplyColourSafe();
  void MirrorPad(bool mirrored);
  void ApplyTextLook();
  void ApplyLargerButtons();
  void ApplyReducedMotion();
  void ApplySofterSounds();
  void ApplyGentleBadge();
  void UpdateGentleStart();
  void PlayClick();
  void FindGameParts();

  PlayerOptions options;
  Ref<CanvasGroup> group;
  Ref<XMLParser> parser;
  Ref<Animator> canvasAnimator;  // slides the panel in and out
  Ref<Text> title;
  std::array<Ref<Text>, PlayerOptions::NUMBER_OF_OPTIONS> rowLabels;
  std::array<Ref<Image>, PlayerOptions::NUMBER_OF_OPTIONS> rowSwitches;
  // The parts of the game panel the options change, found while the scene loads (the badge is hidden later).
  ObjectRef gentleBadge;
  Ref<Text> gentleBadgeText;
  Ref<Image> trueZone, falseZone;
  Ref<RawImage> redMask;
  std::array<ObjectRef, 2> mirroredParts;  // the classic pad and the four choices
  Ref<GameManager> game;
  Ref<Laser> laser;
  bool open = false;
  int textsLanguage = -1;  // the parser's language when the labels were last written; -1: not yet
  bool padMirrored = false;  // the pad and the choices as they are now in the scene
  bool motionReduced = false;  // the particle rates as they are now in the scene
  float runTime = 0;         // game time since the run started
};
