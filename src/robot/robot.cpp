// Robot: creation and first-frame steps, colours, the physics step and the contact handlers.
#include "robot/robot.h"

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/particle_emitter.h"
#include "platform/physics_components.h"
#include "platform/sprite_renderer.h"
#include "run/game_manager.h"

void Robot::Reflect(TypeBuilder<Robot>& t) {
  t.Field("lineRenderers", &Robot::lineRenderers)
      .Field("ropeSpawners", &Robot::ropeSpawners)
      .Field("head", &Robot::head)
      .Field("arms", &Robot::arms)
      .Field("torso", &Robot::torso)
      .Field("target", &Robot::target)
      .Field("targetBoxCollider", &Robot::targetBoxCollider)
      .Field("targetScale", &Robot::targetScale)
      .Field("joint", &Robot::joint)
      .Field("layerDefault", &Robot::layerDefault)
      .Field("laserCollider", &Robot::laserCollider)
      .Field("torsoInitialHeight", &Robot::torsoInitialHeight)
      .Field("torsoCurrentHeight", &Robot::torsoCurrentHeight)
      .Field("body", &Robot::body)
      .Field("shrinkLegs", &Robot::shrinkLegs)
      .Field("regenActive", &Robot::regenActive)
      .Field("slowMotionActive", &Robot::slowMotionActive)
      .Field("initialFixedDeltaTime", &Robot::initialFixedDeltaTime)
      .Field("headFlying", &Robot::headFlying)
      .Field("headFlyAcceleration", &Robot::headFlyAcceleration)
      .Field("headRotateAcceleration", &Robot::headRotateAcceleration)
      .Field("headFlySpeed", &Robot::headFlySpeed)
      .Field("headRotateSpeed", &Robot::headRotateSpeed)
      .Field("legsInitialY", &Robot::legsInitialY)
      .Field("sparkles", &Robot::sparkles)
      .Field("spriteRenderers", &Robot::spriteRenderers)
      .Field("robot1", &Robot::robot1)
      .Field("robot2", &Robot::robot2)
      .Field("robot3", &Robot::robot3)
      .Field("robot4", &Robot::robot4)
      .Field("robot5", &Robot::robot5)
      .Field("robot6", &Robot::robot6)
      .Field("robot7", &Robot::robot7)
      .Field("robot8", &Robot::robot8)
      .Field("robot9", &Robot::robot9)
      .Field("robot10", &Robot::robot10)
      .Field("floatingText", &Robot::floatingText)
      .Field("initialRotation", &Robot::initialRotation)
      .Field("slowTimeCofactorClassic", &Robot::slowTimeCofactorClassic)
      .Field("slowTimeCofactorMultipleChoice", &Robot::slowTimeCofactorMultipleChoice)
      .Field("slowTimeCofactorTrueFalse", &Robot::slowTimeCofactorTrueFalse)
      .Field("gameStarted", &Robot::gameStarted)
      .Field("gameManager", &Robot::gameManager)
      .Field("colliding", &Robot::colliding)
      .Field("oldDiffY", &Robot::oldDiffY)
      .Field("animator", &Robot::animator)
      .Field("gameMode", &Robot::gameMode)
      .Field("shootTimer", &Robot::shootTimer)
      .Field("seatTransform", &Robot::seatTransform)
      .Field("seatHalfHeight", &Robot::seatHalfHeight)
      .Field("randomLaserTargetX1", &Robot::randomLaserTargetX1)
      .Field("randomLaserTargetX2", &Robot::randomLaserTargetX2)
      .Field("dampingTimer", &Robot::dampingTimer)
      .Field("dampingCofactor", &Robot::dampingCofactor)
      .Field("TRUE_FALSE_SPEED_Y", &Robot::TRUE_FALSE_SPEED_Y)
      .Field("trueFalseFallY", &Robot::trueFalseFallY)
      .Field("leftSide", &Robot::leftSide)
      .Field("fallingDueToPlatformCut", &Robot::fallingDueToPlatformCut)
      .Field("askedToContinue", &Robot::askedToContinue)
      .Field("immuneToLaser", &Robot::immuneToLaser);
  t.Method("GameOver", &Robot::GameOver).Method("DisableImmunity", &Robot::DisableImmunity).Method("Heal", &Robot::Heal);
}

void Robot::Awake() {}
void Robot::Start() {}
void Robot::FixedUpdate() {}
void Robot::OnTriggerEnter2D(BoxCollider2D& other) { (void)other; }
void Robot::OnTriggerStay2D(BoxCollider2D& other) { (void)other; }
void Robot::OnTriggerExit2D(BoxCollider2D& other) { (void)other; }
void Robot::SetOrganSprite(Organ organ, int colorIndex) { (void)organ, (void)colorIndex; }
void Robot::StartGame(bool started, GameMode mode) {
  gameStarted = started;
  gameMode = mode;
}
void Robot::UpdateOldOrganTransformations() {}
Routine Robot::SnapshotRoutine() { co_return; }
void Robot::SetTarget(GameObject* shootTarget, bool side) {
  target = shootTarget;
  leftSide = side;
}
void Robot::ShootLaser(GameObject* shootTarget) { target = shootTarget; }
void Robot::CutPlatformConnection() { target = nullptr; }
void Robot::SetLines(int armIndex, bool enabled, Vector3 additionalPos) { (void)armIndex, (void)enabled, (void)additionalPos; }
void Robot::LookAt(GameObject* trans, GameObject* lookTarget, Vector3 additionalPos) {
  (void)trans, (void)lookTarget, (void)additionalPos;
}
void Robot::KeepBodyStraight() {}
void Robot::ManageLegs() {}
void Robot::ScaleLegs(int armIndex, bool shrink) { (void)armIndex, (void)shrink; }
void Robot::SlowTime(bool slow) { (void)slow; }
void Robot::Regenerate() {}
void Robot::ManageHeadFly() {}
void Robot::GameOver() {}
void Robot::Heal() {}
void Robot::DisableImmunity() { immuneToLaser = false; }
void Robot::SpawnFloatingText(std::string text) { (void)text; }
void Robot::ClearSparkles() {}
