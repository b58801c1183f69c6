// The robot's colours: loaded at creation, stepped by the arrows of the customization view, saved on leaving it.
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "presentation/sound_manager.h"
#include "robot/robot.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

namespace {

// By Organ: TORSO, HEAD, ARM_1 .. ARM_4.
constexpr const char* ORGAN_KEYS[GameManager::NUMBER_OF_ORGANS] = {
    StoreKey::CHOSEN_TORSO, StoreKey::CHOSEN_HEAD, StoreKey::CHOSEN_ARM1,
    StoreKey::CHOSEN_ARM2,  StoreKey::CHOSEN_ARM3, StoreKey::CHOSEN_ARM4};
constexpr float CUSTOMIZATION_PLAIN_POSE_DELAY = 0.25f;  // seconds: once the view has slid in

// Valid sets run from 0 to NUMBER_OF_ROBOT_COLOR_SETS - 1; the wrap-around in StepOrganColor
// relies on starting inside this range.
bool ValidColorSet(int set) { return set >= 0 && set < GameManager::NUMBER_OF_ROBOT_COLOR_SETS; }

}  // namespace

void GameManager::LoadCurrentOrgans() {
  const Store& store = Engine::Current().GetStore();
  for (int organ = 0; organ < NUMBER_OF_ORGANS; ++organ) {
    int set = store.GetInt(ORGAN_KEYS[organ]);
    // A bad value is replaced only in memory; the store keeps it until SaveChosenOrgans writes the
    // colours back.
    if (!ValidColorSet(set)) {
      LOG_WARNING(LogCategory::Menu, "%s=%d is no colour set; wearing 0", ORGAN_KEYS[organ], set);
      set = 0;
    }
    currentOrganColors[organ] = set;
  }
}

void GameManager::SaveChosenOrgans() {
  Store& store = Engine::Current().GetStore();
  for (int organ = 0; organ < NUMBER_OF_ORGANS; ++organ) store.SetInt(ORGAN_KEYS[organ], currentOrganColors[organ]);
}

void GameManager::ClickCustomizationPanel() {
  customizationOpen = true;
  // The method is named by a string, so renaming it means changing this line too.
  Invoke("DeactivateRobotStuffForCustomization", CUSTOMIZATION_PLAIN_POSE_DELAY);
  canvasAnimator->SetTrigger("SwitchMenu");
  ActivatePanel(groupCustomization.get(), true);
  PlayClick();
}

void GameManager::DeactivateRobotStuffForCustomization() {
  robot->animator->SetInteger("GameMode", 0);
  SetModePictures(false);
}

void GameManager::ClickLeftOrganArrow(int organIndex) { StepOrganColor(organIndex, -1); }

void GameManager::ClickRightOrganArrow(int organIndex) { StepOrganColor(organIndex, +1); }

// Changes the colour in memory and on the robot at once, but leaves the store alone until
// SaveChosenOrgans. An index outside the organs changes nothing and plays no click.
void GameManager::StepOrganColor(int organIndex, int step) {
  if (organIndex < 0 || organIndex >= NUMBER_OF_ORGANS) {
    LOG_WARNING(LogCategory::Menu, "no organ %d", organIndex);
    return;
  }
  int& set = currentOrganColors[organIndex];
  // Adding the count first keeps the left step from going negative, since % in C++ keeps the sign:
  // from 0, step -1 gives the last set, and from the last set, step +1 gives 0.
  set = (set + step + NUMBER_OF_ROBOT_COLOR_SETS) % NUMBER_OF_ROBOT_COLOR_SETS;
  robot->SetOrganSprite(static_cast<Organ>(organIndex), set);
  PlayClick();
}
