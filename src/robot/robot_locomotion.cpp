// Robot: the physics step, holds and jumps, ropes and hooks, upright-keeping and the legs.
#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/physics_components.h"
#include "platform/sprite_renderer.h"
#include "presentation/sound_manager.h"
#include "robot/robot.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float SHOT_TIME = 0.2f;              // seconds the ropes stay on the laser after a shot
constexpr float LEGS_FOLD_RATIO = 0.93f;       // below this share of the torso the legs fold away
constexpr float ANIMATION_RESUME_RATIO = 0.99f;
constexpr float LEG_SCALE_SPEED = 12;          // local y scale per second
constexpr float JUMP_LIFT = 1.5f;              // the first pull point, above the new hold's centre
constexpr float JUMP_FREQUENCY = 1.5f;         // Hz
constexpr float RIDE_CLEARANCE = 0.6f;         // above the box's centre the pull moves to its top
constexpr float TILT_LIMIT = 75;               // degrees; beyond it the spin is stopped
constexpr float CUT_FALL_SPEED = 2;            // units per second, downward
constexpr Vector3 ROPE_DEPTH{0, 0, 1};         // ropes are drawn behind the parts they join
constexpr Vector3 START_HOOK_RING{0, -0.18f, 0};  // the ring under the starting hook's bracket
constexpr float SCREEN_MARGIN = 0.5f;          // the robot's half width and a little air, world units

// The four hooks on a wall platform, top to bottom, from its position before the slide.
constexpr std::array<float, 4> WALL_HOOKS_LEFT{4.5f, 2.5f, 2, 0.5f};
constexpr std::array<float, 4> WALL_HOOKS_RIGHT{2.5f, 4.5f, 0.5f, 2};

// A box still sliding in from beyond the screen's edge must not fling the robot off screen after it.
Vector2 OnScreen(Vector2 point) {
  Camera* camera = Camera::Main();
  if (!camera || Screen::Height() <= 0) return point;
  float halfWidth = camera->orthographicSize * Screen::Width() / Screen::Height() - SCREEN_MARGIN;
  float centre = camera->gameObject->Position().x;
  if (halfWidth > 0) point.x = std::clamp(point.x, centre - halfWidth, centre + halfWidth);
  return point;
}

float MoveTowardsAngle(float current, float wanted, float maxStep) {
  float delta = SignedAngle(wanted - current);
  return current + std::clamp(delta, -maxStep, maxStep);
}

}  // namespace

void Robot::FixedUpdate() {
  if (!gameStarted) return;
  KeepBodyStraight();
  UpdateOldOrganTransformations();
  ManageLegs();
  if (!headFlying && IsBelowView()) FailureTest(0);  // fallen out of sight: as good as burnt away
  ManageHeadFly();
  if (OnStartHook()) HangFromStartHook();
  if (!target) return;  // also a box destroyed under the robot: ropes and joint keep their last points
  if (gameMode == GameMode::TRUE_FALSE) {
    WallStep();
  } else if (gameMode == GameMode::MULTIPLE_CHOICE) {
    ShotStep();
  } else {
    for (int k = 0; k < 4; ++k) {
      SetLines(k, true, HookOffset(k));
      LookAt(arms[k].get(), target.get(), HookOffset(k));
    }
  }
  if (gameMode == GameMode::CLASSIC) {
    Vector3 at = target->Position();
    if (gameObject->Position().y > at.y + RIDE_CLEARANCE) joint->target = OnScreen({at.x, at.y + 0.5f * TargetSize().y});
  }
}

bool Robot::IsBelowView() const {
  Camera* camera = Camera::Main();
  if (!camera) return false;
  float viewBottom = camera->gameObject->Position().y - camera->orthographicSize;
  return head->Position().y < viewBottom - SCREEN_MARGIN;
}

Vector2 Robot::TargetSize() const {
  Vector2 size = targetBoxCollider ? targetBoxCollider->size : Vector2{};
  return {targetScale.x * size.x, targetScale.y * size.y};
}

Vector3 Robot::HookOffset(int rope) const {
  Vector2 size = TargetSize();
  switch (gameMode) {
    case GameMode::CLASSIC: {
      constexpr std::array<float, 4> across{-0.5f, 0.5f, -0.15f, 0.15f};
      return {across[rope] * size.x, 0.5f * size.y, 0};
    }
    case GameMode::MULTIPLE_CHOICE:
      return {size.x * (rope == 0 ? randomLaserTargetX1 : randomLaserTargetX2), 0.5f * size.y, 0};
    case GameMode::TRUE_FALSE: {
      const auto& heights = leftSide ? WALL_HOOKS_LEFT : WALL_HOOKS_RIGHT;
      return {WallHookX(), heights[rope] - trueFalseFallY, 0};
    }
  }
  return {};
}

// The platform stands turned by 90 degrees, so its collider's local y offset lies along world -x.
float Robot::WallHookX() const {
  return targetBoxCollider ? -(targetScale.y * targetBoxCollider->offset.y) : 0;
}

void Robot::WallStep() {
  joint->dampingRatio = leftSide ? Lerp(0.6f, 1.2f, Clamp01(std::fabs(dampingTimer))) : 1;
  std::array<Vector3, 4> hooks{};
  float meanHeight = 0;
  for (int k = 0; k < 4; ++k) {
    hooks[k] = HookOffset(k);
    meanHeight += hooks[k].y / 4;
  }
  float dt = Time::DeltaTime();
  trueFalseFallY += TRUE_FALSE_SPEED_Y * dt;
  Vector3 at = target->Position();
  joint->target = {at.x + WallHookX(), at.y + meanHeight - torsoInitialHeight};
  dampingTimer += dt * dampingCofactor;
  if (dampingTimer > 1 || dampingTimer < -1) dampingCofactor = -dampingCofactor;
  for (int k = 0; k < 4; ++k) SetLines(k, true, hooks[k]);
  for (int k = 0; k < 4; ++k) LookAt(arms[k].get(), target.get(), hooks[k]);
}

void Robot::ShotStep() {
  if (shootTimer < SHOT_TIME) {
    for (int k = 0; k < 2; ++k) SetLines(k, true, HookOffset(k));
    for (int k = 0; k < 2; ++k) LookAt(arms[k].get(), target.get(), HookOffset(k));
    shootTimer += Time::DeltaTime();
    return;
  }
  SetLines(0, false, {});
  SetLines(1, false, {});
  target = nullptr;
  if (torsoCurrentHeight / torsoInitialHeight > ANIMATION_RESUME_RATIO) {
    shootTimer = 0;
    animator->enabled = true;
  }
}

void Robot::PlayJumpSound() {
  if (!soundManager) return;  // a robot in a world of its own, as its tests run it, plays no sound
  if (slowMotionActive) soundManager->PlaySound(SoundType::JUMP_SLOW);
  else soundManager->PlayRandom(soundManager->jumps);
}

void Robot::SetTarget(GameObject* shootTarget, bool side) {
  if (!shootTarget) {
    LOG_WARNING(LogCategory::Robot, "asked to swing to nothing; the robot keeps its hold");
    return;
  }
  PlayJumpSound();
  startHook->enabled = false;  // the first hold takes the ropes off the hook for good
  target = shootTarget;
  Vector3 at = shootTarget->Position();
  joint->enabled = true;
  joint->target = OnScreen({at.x, at.y + JUMP_LIFT});
  joint->frequency = JUMP_FREQUENCY;
  targetBoxCollider = shootTarget->GetComponent<BoxCollider2D>();
  trueFalseFallY = 0;
  if (gameMode == GameMode::TRUE_FALSE) leftSide = side;
  targetScale = shootTarget->localScale;
  SetLines(2, false, {});
  SetLines(3, false, {});
  animator->enabled = false;
}

void Robot::ShootLaser(GameObject* shootTarget) {
  if (!shootTarget) {
    LOG_WARNING(LogCategory::Robot, "asked to shoot at nothing");
    return;
  }
  PlayJumpSound();
  target = shootTarget;
  targetScale = shootTarget->localScale;
  targetBoxCollider = shootTarget->GetComponent<BoxCollider2D>();
  animator->enabled = false;
  shootTimer = 0;
  randomLaserTargetX1 = Scene::Rng().Float(-0.28f, 0.28f);
  randomLaserTargetX2 = Scene::Rng().Float(randomLaserTargetX1 - 0.2f, randomLaserTargetX1 + 0.2f);
}

void Robot::CutPlatformConnection() {
  target = nullptr;
  fallingDueToPlatformCut = true;
  animator->enabled = true;
  joint->enabled = false;
  body->velocity = {0, -CUT_FALL_SPEED};
  for (int k = 0; k < 4; ++k) SetLines(k, false, {});
  animator->SetInteger("GameMode", 0);
}

void Robot::SetLines(int armIndex, bool enabled, Vector3 additionalPos) {
  if (armIndex < 0 || armIndex >= 4) return;
  LineRenderer& rope = *lineRenderers[armIndex];
  if (!enabled || !target) {
    rope.SetPosition(0, {});
    rope.SetPosition(1, {});
    return;
  }
  rope.SetPosition(0, ropeSpawners[armIndex]->Position() + ROPE_DEPTH);
  rope.SetPosition(1, target->Position() + additionalPos + ROPE_DEPTH);
}

bool Robot::OnStartHook() const { return startHook->enabled; }

// The ropes only: the robot's fall and swing stay those of a run without the hook. The hands hold it; ropes
// from the feet would run up across its face.
void Robot::HangFromStartHook() {
  for (int k = 0; k < 4; ++k) {
    bool hand = k < 2;
    lineRenderers[k]->SetPosition(0, hand ? ropeSpawners[k]->Position() + ROPE_DEPTH : Vector3{});
    lineRenderers[k]->SetPosition(1, hand ? startHook->gameObject->Position() + START_HOOK_RING + ROPE_DEPTH : Vector3{});
  }
}

void Robot::LookAt(GameObject* trans, GameObject* lookTarget, Vector3 additionalPos) {
  if (!trans || !lookTarget) return;
  Vector3 from = trans->Position();
  Vector3 to = lookTarget->Position() + additionalPos;
  float a = std::atan2(to.y - from.y, to.x - from.x) * 180 / PI;
  trans->SetRotation(a - 90);
}

void Robot::KeepBodyStraight() {
  float tilt = SignedAngle(gameObject->Rotation());
  if (tilt < -TILT_LIMIT || tilt > TILT_LIMIT) body->angularVelocity = 0;
  float rate = 80;
  if (gameMode == GameMode::TRUE_FALSE) rate = fallingDueToPlatformCut ? 90 : (leftSide ? 80 : 121);
  gameObject->SetRotation(MoveTowardsAngle(gameObject->Rotation(), initialRotation, Time::DeltaTime() * rate));
}

void Robot::ManageLegs() {
  float b = HealthRatio();
  sparkles->gameObject->localPosition = {0, 0.1f - torsoCurrentHeight, 0};
  regenActive = b < 1 && !colliding;
  if (gameMode == GameMode::MULTIPLE_CHOICE) {
    Vector3 under = torso->Position();
    seatTransform->SetPosition({under.x, under.y - torsoCurrentHeight - seatHalfHeight, under.z});
  }
  bool legsDrawn = b >= LEGS_FOLD_RATIO;
  shrinkLegs = !legsDrawn;
  if (!legsDrawn && gameMode == GameMode::MULTIPLE_CHOICE) animator->enabled = false;
  ScaleLegs(2, shrinkLegs);
  ScaleLegs(3, shrinkLegs);
  if (!legsDrawn) FailureTest(b);
  for (int k = 2; k < 4; ++k) lineRenderers[k]->enabled = legsDrawn;
  if (regenActive) Regenerate();
  for (int k = 2; k < 4; ++k) {
    Vector3 local = arms[k]->localPosition;
    arms[k]->localPosition = {local.x, legsInitialY + torsoInitialHeight - torsoCurrentHeight, local.z};
  }
}

void Robot::ScaleLegs(int armIndex, bool shrink) {
  if (armIndex < 0 || armIndex >= 4) return;
  Vector3& scale = arms[armIndex]->localScale;
  scale.y += (shrink ? -LEG_SCALE_SPEED : LEG_SCALE_SPEED) * Time::DeltaTime();
  if (scale.y > 1) scale = {1, 1, 1};
  if (scale.y < 0) scale = {1, 0, 1};
}
