// Robot: laser contacts and burns, slow motion, regrowth, the continue offer, the head flight and healing.
#include <algorithm>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/physics_components.h"
#include "platform/require.h"
#include "presentation/blur_effect.h"
#include "presentation/floating_text.h"
#include "presentation/leaderboard.h"
#include "presentation/sound_manager.h"
#include "questions/question_platform.h"
#include "robot/laser.h"
#include "robot/robot.h"

namespace {

constexpr float REGEN_SPEED = 1 / Robot::FULL_REGEN_TIME;  // world units of torso per second
constexpr float MAX_RED_MASK = 0.25f;
constexpr float BURN_PITCH = 0.95f;
constexpr float LOSS_RATIO = 0.11f;
constexpr float HEAL_RATIO = 0.5f;
constexpr float IMMUNITY_TIME = 0.75f;  // seconds
constexpr float GAME_OVER_DELAY = 2.5f;  // seconds after the head flew off
constexpr float MULTIPLE_CHOICE_ARM_SPREAD = 37;  // degrees
constexpr Vector3 FLOATING_TEXT_LIFT{0, 0.5f, 0};

float ContinueRatio(GameMode mode) {
  switch (mode) {
    case GameMode::TRUE_FALSE: return 0.35f;
    case GameMode::MULTIPLE_CHOICE: return 0.2f;
    case GameMode::CLASSIC: return 0.14f;
  }
  return 0.14f;
}

}  // namespace

float Robot::HealthRatio() const { return torsoInitialHeight > 0 ? torsoCurrentHeight / torsoInitialHeight : 1; }

bool Robot::IsBurning(const BoxCollider2D& other) const { return other.gameObject->layer == layerDefault; }

void Robot::OnTriggerEnter2D(BoxCollider2D& other) {
  if (!IsBurning(other)) return;
  colliding = true;
  // The reference is the torso as it is now, so a new contact never makes a burnt torso taller.
  oldDiffY = torsoCurrentHeight;
  burnBegun = false;
  // Fresh from a continue the robot is not cut loose or posed: that waits until the contact really burns.
  if (!immuneToLaser) BeginBurn(other);
}

void Robot::BeginBurn(const BoxCollider2D& other) {
  burnBegun = true;
  switch (gameMode) {
    case GameMode::MULTIPLE_CHOICE:
      animator->enabled = false;
      arms[0]->localRotation = MULTIPLE_CHOICE_ARM_SPREAD;
      arms[1]->localRotation = -MULTIPLE_CHOICE_ARM_SPREAD;
      break;
    case GameMode::TRUE_FALSE: CutPlatformConnection(); break;
    case GameMode::CLASSIC:
      animator->enabled = true;
      break;
  }
  if (other.gameObject->GetComponent<Laser>()) gameObject->localRotation = 0;
  if (soundManager) {
    soundManager->PlaySound(SoundType::BURN);
    soundManager->SetPitch(BURN_PITCH);
  }
  if (gameManager) gameManager->ResetCorreectAnswerSpree(false);
}

// The centre line of whatever burns the robot: a wall platform's laser burns down to its own line, not the laser's.
float Robot::BurnLine(const BoxCollider2D& other) const {
  return other.gameObject->TransformPoint({other.offset.x, other.offset.y, 0}).y;
}

void Robot::OnTriggerStay2D(BoxCollider2D& other) {
  // Stopped time (the offer made earlier in this very step, or a pause) burns nothing more.
  if (!IsBurning(other) || immuneToLaser || Time::TimeScale() <= 0) return;
  if (!burnBegun) BeginBurn(other);
  float e = std::clamp(torso->Position().y - BurnLine(other), 0.0f, oldDiffY);
  oldDiffY = e;
  torso->localScale.y = torsoInitialHeight > 0 ? e / torsoInitialHeight : 0;
  torsoCurrentHeight = e;
  slowMotionActive = true;
  if (gameManager) gameManager->SetRedMask((1 - HealthRatio()) * MAX_RED_MASK);
  // Tested on the torso just burnt, so the offer comes in the step that crosses its share, never later.
  if (!headFlying) FailureTest(HealthRatio());
  if (headFlying) return;
  SlowTime(true);
  SetBurnEffects(true);
}

void Robot::OnTriggerExit2D(BoxCollider2D& other) {
  if (!IsBurning(other)) return;
  SetBurnEffects(false);
  // Out of the laser with its head on: saved, and glad of it.
  if (colliding && !headFlying) Cheer();
  colliding = false;
  if (gameManager) gameManager->SetRedMask(0);
  if (soundManager) soundManager->StopLoopSound();
  SlowTime(false);
  slowMotionActive = false;
}

float Robot::SlowTimeCofactor() const {
  switch (gameMode) {
    case GameMode::MULTIPLE_CHOICE: return slowTimeCofactorMultipleChoice;
    case GameMode::TRUE_FALSE: return slowTimeCofactorTrueFalse;
    case GameMode::CLASSIC: return slowTimeCofactorClassic;
  }
  return slowTimeCofactorClassic;
}

void Robot::SlowTime(bool slow) {
  if (Time::TimeScale() <= 0) {
    // Stopped time stays stopped, but a slowed step must not outlive the slow motion that made it.
    if (!slow) Time::SetFixedDeltaTime(initialFixedDeltaTime);
    return;
  }
  float factor = slow ? SlowTimeCofactor() : 1;
  Time::SetTimeScale(factor);
  Time::SetFixedDeltaTime(initialFixedDeltaTime * factor);
}

void Robot::Regenerate() {
  torsoCurrentHeight += Time::DeltaTime() * REGEN_SPEED;
  if (torsoCurrentHeight >= torsoInitialHeight) {
    regenActive = false;
    torsoCurrentHeight = torsoInitialHeight;
  }
  torso->localScale.y = HealthRatio();
}

void Robot::FailureTest(float b) {
  if (b < ContinueRatio(gameMode) && !askedToContinue) {
    askedToContinue = true;
    if (gameManager) gameManager->AskToContinue();
    if (gameMode == GameMode::TRUE_FALSE) LOG_INFO(LogCategory::Robot, "Çok küçüldü");
    return;
  }
  if (b >= LOSS_RATIO || immuneToLaser || !askedToContinue) return;
  shrinkLegs = true;
  animator->enabled = false;
  ScaleLegs(0, true);
  ScaleLegs(1, true);
  if (!headFlying) LoseHead();
  torsoCurrentHeight = 0;
}

void Robot::LoseHead() {
  if (gameMode == GameMode::TRUE_FALSE) head->localRotation = 0;
  if (soundManager) soundManager->StopLoopSound();
  headFlying = true;
  SlowTime(false);
  blurEffect->gameObject->SetActive(false);
  if (soundManager) soundManager->PlaySound(SoundType::HEAD_FLY);
  int high = gameManager ? gameManager->GetHighScore(gameMode) : 0;
  int score = gameManager ? gameManager->GetScore() : 0;
  laserCollider->GetComponent<Laser>()->enabled = false;
  SetBurnEffects(false);
  for (QuestionPlatform* platform : Scene::FindObjectsOfType<QuestionPlatform>()) platform->RevealAnswer();
  if (high < score)
    RequireObjectOfType<Leaderboard>(*this, "Leaderboard")->ReportScore(static_cast<int>(gameMode), score);
  if (gameManager) gameManager->ShowRunEnd();
  Invoke("GameOver", GAME_OVER_DELAY);
}

void Robot::ManageHeadFly() {
  if (!headFlying) return;
  // Under a root of its own rather than none, so the scene still owns the head and a reload removes it.
  if (head->Parent() == gameObject) head->SetParent(Engine::Current().CreateObject("FlyingHead"), true);
  float dt = Time::DeltaTime();
  headFlySpeed += dt * headFlyAcceleration;
  headRotateSpeed += dt * headRotateAcceleration;
  head->SetPosition(head->Position() + head->Up() * (dt * headFlySpeed));
  head->SetRotation(head->Rotation() + dt * headRotateSpeed);
}

void Robot::GameOver() {
  if (gameManager) gameManager->ClickRestart();
}

void Robot::Heal() {
  immuneToLaser = true;
  torsoCurrentHeight = torsoInitialHeight * HEAL_RATIO;
  // Picture and collider grow at once: grown later, the torso would reach down into the laser again.
  torso->localScale.y = HEAL_RATIO;
  // A contact that outlasts the immunity burns on from the healed torso, not from the old depth.
  oldDiffY = torsoCurrentHeight;
  gameObject->localRotation = 0;
  Invoke("DisableImmunity", IMMUNITY_TIME);
  fallingDueToPlatformCut = false;
}

void Robot::DisableImmunity() { immuneToLaser = false; }

void Robot::SpawnFloatingText(std::string text) {
  GameObject* copy = Engine::Current().Instantiate(*floatingText, head->Position() + FLOATING_TEXT_LIFT, 0);
  RequireIn<FloatingText>(*this, *copy, "")->SetText(std::move(text));
}

void Robot::ClearSparkles() {
  for (ParticleEmitter* emitter : {sparkles.get(), smoke.get(), embers.get()}) emitter->Clear();
}

void Robot::SetBurnEffects(bool on) {
  for (ParticleEmitter* emitter : {sparkles.get(), smoke.get(), embers.get()}) {
    if (on) {
      emitter->Play();
    } else {
      emitter->Stop();
    }
  }
}
