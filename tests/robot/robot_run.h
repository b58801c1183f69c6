// Whole runs on the real game scene with physics: start a mode, answer or not, and watch the robot.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/physics_components.h"
#include "platform/physics_system.h"
#include "platform/registered_field.h"
#include "platform/store.h"
#include "platform/ui_widgets.h"
#include "questions/question_platform.h"
#include "robot/laser.h"
#include "robot/robot.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

namespace robot_run {

class RobotRunTest : public testing::Test {
 protected:
  static constexpr float STEP = 0.02f;

  RobotRunTest() {
    engine.AddSubsystem(std::make_unique<PhysicsSystem>(engine));
    engine.AddScene("Bootstrap", "scenes/bootstrap.json");
    engine.AddScene("Game", "scenes/game.json");
  }

  // Loads the game scene with `mode` stored as the chosen mode, and shows the menu.
  void LoadGame(GameMode mode) {
    engine.GetStore().SetInt(StoreKey::GAME_MODE, static_cast<int>(mode));
    engine.LoadSceneNow(1);
    Frames(2);
    Refresh();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(robot);
  }
  void Refresh() {
    manager = Scene::FindObjectOfType<GameManager>();
    robot = Scene::FindObjectOfType<Robot>();
    laser = Scene::FindObjectOfType<Laser>();
  }
  void StartRun(GameMode mode) {
    LoadGame(mode);
    manager->ClickStart();
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  // Runs frames until `done` holds or `maxSeconds` of real (frame) time have passed; true if it held.
  template <class F>
  bool RunUntil(F done, double maxSeconds) {
    for (int i = 0; i < maxSeconds * 60; ++i) {
      if (done()) return true;
      engine.RunFrame();
    }
    return done();
  }
  void RunFor(double gameSeconds) {
    double end = Time::GameTime() + gameSeconds - 1e-6;
    while (Time::GameTime() < end) engine.RunFrame();
  }

  bool ContinueOffered() const {
    CanvasGroup* group = manager ? RegisteredField<Ref<CanvasGroup>>(*manager, "groupContinue").get() : nullptr;
    return group && group->alpha > 0.5f && group->interactable;
  }

  // Types the answer of the open box that came first.
  QuestionPlatform* AnswerClassic() {
    const auto& open = manager->OpenPlatforms();
    if (open.empty()) return nullptr;
    QuestionPlatform* box = open.front().get();
    for (char digit : std::to_string(box->answer)) manager->PressNumber(std::string(1, digit));
    return box;
  }
  // Judges the single box's equation right: true is the left wall.
  void AnswerTrueFalse(bool right) {
    bool isTrue = manager->GetOnlyPlatform()->answer == 1;
    manager->CheckAnswerTrueFalse(right ? isTrue : !isTrue, false);
  }

  GameObject& RobotObject() const { return *robot->gameObject; }
  Vector3 RobotAt() const { return robot->gameObject->Position(); }
  float Tilt() const { return SignedAngle(robot->gameObject->Rotation()); }

  Engine engine;
  GameManager* manager = nullptr;
  Robot* robot = nullptr;
  Laser* laser = nullptr;
};

}  // namespace robot_run
