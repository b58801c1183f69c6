// The real robot and laser of the game scene, in a scene of their own, stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/physics_components.h"
#include "robot/laser.h"
#include "robot/robot.h"

namespace robot_world {

inline std::string SceneText(const std::string& extraObjects = "") {
  return R"({"layers": ["Default", "Robot", "Box", "UI", "Ignore"],
             "include": ["scenes/game_world.json"],
             "objects": [)" +
         extraObjects + "]}";
}

class RobotWorldTest : public testing::Test {
 protected:
  static constexpr float STEP = 0.02f;  // the configured physics step

  void SetUp() override { Load(); }

  void Load(const std::string& extraObjects = "") {
    engine.LoadSceneFromText("Game", SceneText(extraObjects), "robot_world");
    robot = Scene::FindObjectOfType<Robot>();
    laser = Engine::Current().Find("Laser")->GetComponent<Laser>();
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(laser, nullptr);
    engine.RunFrame();  // first frames
  }

  // Runs whole frames until `seconds` of game time have passed.
  void RunFor(double seconds) {
    double end = Time::GameTime() + seconds - 1e-6;
    while (Time::GameTime() < end) engine.RunFrame();
  }

  // Runs exactly `n` physics steps of the robot alone, as the engine would, without frames in between.
  void FixedSteps(int n) {
    auto& time = engine.Time();
    for (int i = 0; i < n; ++i) {
      time.inFixedStep = true;
      time.deltaTime = time.fixedDeltaTime;
      robot->FixedUpdate();
      time.inFixedStep = false;
    }
  }

  // A box-shaped hold of the given size, like a question box.
  GameObject* MakeBox(Vector3 at, Vector2 size, int layer = 2) {
    GameObject* box = engine.CreateObject("TestBox");
    box->layer = layer;
    box->SetPosition(at);
    box->AddComponent<BoxCollider2D>()->size = size;
    return box;
  }

  BoxCollider2D& LaserCollider() const { return *laser->gameObject->GetComponent<BoxCollider2D>(); }
  GameObject& Part(const char* path) const { return *robot->gameObject->FindChild(path); }
  LineRenderer& Rope(int k) const { return *robot->lineRenderers[k]; }
  float Height() const { return robot->torsoCurrentHeight; }

  // Puts the laser's centre line `depth` world units above the torso's lower edge at full height.
  void PlaceLaserIntoTorso(float depth) {
    float bottom = Part("Torso").Position().y - robot->torsoInitialHeight;
    laser->gameObject->SetPosition({0, bottom + depth - LaserCollider().offset.y, 0});
  }

  Engine engine;
  Robot* robot = nullptr;
  Laser* laser = nullptr;
};

inline void ExpectNear(const Vector3& got, const Vector3& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

}  // namespace robot_world
