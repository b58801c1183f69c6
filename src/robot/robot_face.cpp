// Robot: its face, which shows how things stand: worried near the laser, happy after a rescue.
#include <algorithm>

#include "platform/engine.h"
#include "platform/physics_components.h"
#include "platform/sprite_renderer.h"
#include "robot/robot.h"

void Robot::Update() {
  happyTimer = std::max(0.0f, happyTimer - Time::UnscaledDeltaTime());
  switch (CurrentMood()) {
    case Mood::CALM: face->sprite = faceCalm; break;
    case Mood::WORRIED: face->sprite = faceWorried; break;
    case Mood::HAPPY: face->sprite = faceHappy; break;
  }
}

void Robot::Cheer() { happyTimer = HAPPY_TIME; }

Robot::Mood Robot::CurrentMood() const {
  if (headFlying || colliding) return Mood::WORRIED;
  if (happyTimer > 0) return Mood::HAPPY;
  return gameStarted && NearLaser() ? Mood::WORRIED : Mood::CALM;
}

// The laser's beam within reach of the torso's bottom, measured on the laser's own area.
bool Robot::NearLaser() const {
  const BoxCollider2D& laser = *laserCollider;
  float beamTop = laser.gameObject->TransformPoint({laser.offset.x, laser.offset.y + laser.size.y / 2, 0}).y;
  float torsoBottom = torso->Position().y - torsoCurrentHeight;
  return torsoBottom - beamTop < WORRY_DISTANCE;
}
