// OptionsView: the Options panel of the menu (one row a picture, a word and a switch) and what each option
// changes in the game scene. Its operations are split over options_view.cpp (the panel) and
// option_effects.cpp (applying the options).
#pragma once

#include "options/player_options.h"
#include "platform/component.h"
#include "platform/ref.h"

class CanvasGroup;
class XMLParser;

class OptionsView : public Component {
 public:
  using Option = PlayerOptions::Option;

  static constexpr float GENTLE_START_SECONDS = 60;  // game time of a run that starts gently
  static constexpr float GENTLE_FALL_FACTOR = 0.6f;  // box fall speed during the gentle start
  static constexpr float GENTLE_CREEP_FACTOR = 0.5f;  // laser creep during the gentle start
  static constexpr float SOFTER_VOLUME = 0.45f;       // effects and music with softer sounds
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
  void ApplyLeftHanded();
  void ApplySofterSounds();
  void ApplyGentleBadge();
  void UpdateGentleStart();
  void PlayClick();

  PlayerOptions options;
  Ref<CanvasGroup> group;
  Ref<XMLParser> parser;
  bool open = false;
  int textsLanguage = -1;  // the parser's language when the labels were last written; -1: not yet
  bool padMirrored = false;  // the pad and the choices as they are now in the scene
  float runTime = 0;         // game time since the run started
};
