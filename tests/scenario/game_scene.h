// The real game scene with its UI and physics, driven the way a player drives it: presses, keys, taps, time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/physics_system.h"
#include "platform/registered_field.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_system.h"
#include "platform/ui_widgets.h"
#include "presentation/leaderboard.h"
#include "questions/question_platform.h"
#include "robot/laser.h"
#include "robot/robot.h"
#include "run/game_manager.h"

namespace game_scene {

class GameSceneTest : public testing::Test {
 protected:
  GameSceneTest() {
    engine.AddSubsystem(std::make_unique<UiSystem>(engine));
    engine.AddSubsystem(std::make_unique<PhysicsSystem>(engine));
    engine.AddScene("Bootstrap", "scenes/bootstrap.json");
    engine.AddScene("Game", "scenes/game.json");
  }

  // Loads the game scene over a store holding `stored` and runs its first frame.
  void Load(const std::vector<std::pair<std::string, int>>& stored = {}) {
    for (const auto& [key, value] : stored) Store().SetInt(key, value);
    engine.LoadSceneNow(1);
    engine.RunFrame();
  }
  void LoadMode(GameMode mode, std::vector<std::pair<std::string, int>> stored = {}) {
    stored.emplace_back("GameMode", static_cast<int>(mode));
    Load(stored);
  }
  // Loads and starts a run with the play button, and waits until the game view has slid in.
  void StartRun(GameMode mode, std::vector<std::pair<std::string, int>> stored = {}) {
    LoadMode(mode, std::move(stored));
    Press("MenuPanel/PlayButton");
    RunFor(SLIDE_TIME);
  }
  static constexpr double SLIDE_TIME = 0.4;  // seconds: the canvas animation between views

  // Taps the button at `path` through the UI's hit-testing and runs the frame that takes the tap.
  void Press(const std::string& path) {
    std::string why = engine.GetSubsystem<UiSystem>()->Press(path);
    ASSERT_EQ(why, "") << "cannot press " << path;
    engine.RunFrame();
  }
  void Key(const std::string& name) {
    engine.GetInput().QueueKey(name);
    engine.RunFrame();
  }
  // A tap at a point of the screen, in pixels from the bottom left.
  void Tap(float x, float y) {
    engine.GetInput().QueuePointerDown(x, y);
    engine.RunFrame();
    engine.GetInput().QueuePointerUp(x, y);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  // Runs frames until `seconds` of game time have passed.
  void RunFor(double seconds) {
    double end = Time::GameTime() + seconds - 1e-6;
    while (Time::GameTime() < end) engine.RunFrame();
  }
  // Frames until the reload that a restart asked for has happened and the new scene has had its first frame.
  void FinishReload() {
    engine.RunFrame();
    for (int i = 0; i < 3 && !Game().started; ++i) engine.RunFrame();
  }

  GameManager& Game() { return *Scene::FindObjectOfType<GameManager>(); }
  Robot& TheRobot() { return *Scene::FindObjectOfType<Robot>(); }
  Laser& TheLaser() { return *Scene::FindObjectOfType<Laser>(); }
  ::Store& Store() { return engine.GetStore(); }
  const std::vector<std::string>& Achievements() { return Scene::FindObjectOfType<Leaderboard>()->ReportedAchievements(); }

  std::string Label(const std::string& path) {
    GameObject* object = Scene::Find("Canvas/" + path);
    EXPECT_NE(object, nullptr) << path;
    Text* text = object ? object->GetComponentInChildren<Text>() : nullptr;
    return text ? text->text : "<no label at " + path + ">";
  }
  std::string Element(int k) { return RegisteredField<Ref<XMLParser>>(Game(), "parser")->menuElements[k]; }
  std::string Caption(int element, int number) { return Element(element) + ":\n" + std::to_string(number); }
  CanvasGroup& Panel(const std::string& name) { return *Scene::Find("Canvas/" + name)->GetComponent<CanvasGroup>(); }
  bool Shown(const std::string& panel) {
    CanvasGroup& g = Panel(panel);
    return g.alpha == 1 && g.interactable && g.blocksRaycasts;
  }

  // Every question box in play, oldest first.
  std::vector<QuestionPlatform*> Boxes() { return Scene::FindObjectsOfType<QuestionPlatform>(); }
  // Types a number on the pad's keys.
  void Type(int number) {
    for (char digit : std::to_string(number)) Press(std::string("ClassicMode/Key") + digit);
  }
  // Runs until the first classic box exists and returns it.
  QuestionPlatform* WaitForBox() {
    for (int i = 0; i < 60 * 8 && Game().OpenPlatforms().empty(); ++i) engine.RunFrame();
    return Game().OpenPlatforms().empty() ? nullptr : Game().OpenPlatforms().front().get();
  }

  // The pixel at fractions (fx, fy) of the screen, from the bottom left.
  float X(float fx) { return fx * static_cast<float>(engine.ScreenWidth()); }
  float Y(float fy) { return fy * static_cast<float>(engine.ScreenHeight()); }

  Engine engine;
};

}  // namespace game_scene
