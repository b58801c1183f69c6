// The laser under the robot: its creep, its fast moves on answers and the platform lasers it carries.
#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "run/game_types.h"

class SpriteRenderer;

class Laser : public Component {
 public:
  static constexpr float SPEED_SLOW_Y = 0.15f;                  // units per second, upward
  static constexpr float SPEED_FAST_MULTIPLE_CHOICES_Y = 5;      // units per second
  static constexpr float SPEED_FAST_TRUE_FALSE_Y = 2;            // units per second
  static constexpr float FLOOR_Y = 2;                            // the laser never sinks below this
  static constexpr float HEAD_CLEARANCE = 0.2f;                  // a fast move stops this far below the head

  static void Reflect(TypeBuilder<Laser>& t);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void SetGameMode(GameMode gameMode, GameObject* platformLaserTrue, GameObject* platformLaserFalse);
  // Starts a fast move of signed length y (positive up), replacing the move under way.
  void ChangeMoveDistanceBy(float y);
  // A continue's push: it replaces the move under way, but an answer's move during it adds to what is
  // left of it, so a quick answer cannot undo the rescue.
  void RescueMoveBy(float y);
  void SpawnFloatingText(std::string text);
  // Puts the children "EmitterLeft" and "EmitterRight" at the edges of the main camera's view, and
  // stretches the drawn beam and its glow to reach them on a view wider than the beam (landscape).
  void PlaceEmitters();

  GameMode gameMode = GameMode::CLASSIC;
  float speedFast = 0;  // units per second
  float answerDistanceToMove = 0;
  bool fastMoving = false;
  float currentAnswerDistance = 0;
  float fastMoveCofactor = 0;  // +1 up, -1 down
  float creepFactor = 1;       // the slow creep's share of SPEED_SLOW_Y (a gentle start slows it)
  ObjectRef head;
  ObjectRef floatingText;
  ObjectRef platformLaserTrue;
  ObjectRef platformLaserFalse;
  float diffYBetweenPlatformLasers = 0;
  bool rescueMoving = false;  // the move under way is a continue's push

 private:
  void StartMove(float y);
  float RemainingMove() const;  // signed, positive up

  std::array<ObjectRef, 2> emitters;  // "EmitterLeft", "EmitterRight"
  std::array<SpriteRenderer*, 2> beamSprites{};  // the beam's and its glow's pictures
  std::array<float, 2> designWidths{};           // their widths as the scene draws them
};
