// Robot: creation and first-frame steps, colours, the physics step and the contact handlers.
#include "robot/robot.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/physics_components.h"
#include "platform/require.h"
#include "platform/sprite_renderer.h"
#include "presentation/blur_effect.h"
#include "presentation/sound_manager.h"
#include "robot/laser.h"

// Finds the robot's parts, puts them in their starting state and feeds the blur ghost. Awake
// caches the children and components, Start measures the torso and dresses the organs in the run's
// current sets, and StartGame applies the mode and opens the gate that FixedUpdate checks. Awake
// has to come first, since the rest dereferences what it cached. The two torso heights set in
// Start are the robot's health, which the burn, regrowth and leg code share. During play
// UpdateOldOrganTransformations passes organ poses to the blur effect, at once or two steps late.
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
      .Field("startHook", &Robot::startHook)
      .Field("initialRotation", &Robot::initialRotation)
      .Field("blurEffect", &Robot::blurEffect)
      .Field("slowTimeCofactorClassic", &Robot::slowTimeCofactorClassic)
      .Field("slowTimeCofactorMultipleChoice", &Robot::slowTimeCofactorMultipleChoice)
      .Field("slowTimeCofactorTrueFalse", &Robot::slowTimeCofactorTrueFalse)
      .Field("gameStarted", &Robot::gameStarted)
      .Field("gameManager", &Robot::gameManager)
      .Field("colliding", &Robot::colliding)
      .Field("oldDiffY", &Robot::oldDiffY)
      .Field("animator", &Robot::animator)
      .Field("soundManager", &Robot::soundManager)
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
      .Field("immuneToLaser", &Robot::immuneToLaser)
      .Field("burnBegun", &Robot::burnBegun)
      .Field("smoke", &Robot::smoke)
      .Field("embers", &Robot::embers)
      .Field("face", &Robot::face)
      .Field("faceCalm", &Robot::faceCalm)
      .Field("faceWorried", &Robot::faceWorried)
      .Field("faceHappy", &Robot::faceHappy)
      .Field("happyTimer", &Robot::happyTimer);
  // GameOver and DisableImmunity are also passed as strings to Invoke, in LoseHead and Heal, so a
  // rename has to change both places.
  t.Method("GameOver", &Robot::GameOver)
      .Method("DisableImmunity", &Robot::DisableImmunity)
      .Method("Heal", &Robot::Heal)
      .Method("ClearSparkles", &Robot::ClearSparkles);
}

namespace {

// The index matters beyond the name: entries 0 and 1 hold the ropes on the starting hook, while 2
// and 3 are the legs that ManageLegs folds and moves.
constexpr std::array<const char*, 4> ARM_NAMES{"Arm1", "Arm2", "Arm3", "Arm4"};
constexpr std::array<const char*, 4> ROPE_SPAWNER_PATHS{"Arm1/RopeSpawner", "Arm2/RopeSpawner", "Arm3/RopeSpawner",
                                                        "Arm4/RopeSpawner"};
// Organs() lists the same parts in the same order; change both together, or the ghost's poses and
// sprites no longer match.
constexpr std::array<const char*, 6> ORGAN_PATHS{"Torso", "Head", "Arm1", "Arm2", "Arm3", "Arm4"};  // Organ order
constexpr std::array<int, 4> ROPE_SORTING_ORDERS{15, 14, 13, 12};  // arm 1's rope on top
constexpr float FAST_SNAPSHOT_SPEED = 3;  // units per second above which the ghost trails

// Positions within one colour set; SET_SIZE is the least number of sprites a set needs. The four
// arms share a single picture.
enum SetSlot { SET_TORSO = 0, SET_HEAD = 1, SET_ARM = 2, SET_ROPE = 3, SET_SIZE = 4 };

}  // namespace

void Robot::Awake() {
  // These are copies, so a later change to robot1 to robot10 does not reach the sets that
  // SetOrganSprite reads.
  allSpriteSets = {robot1, robot2, robot3, robot4, robot5, robot6, robot7, robot8, robot9, robot10};
  torso = RequireChild(*this, "Torso");
  head = RequireChild(*this, "Head");
  for (size_t k = 0; k < arms.size(); ++k) arms[k] = RequireChild(*this, ARM_NAMES[k]);
  // Arm 4's resting height serves both legs: ManageLegs places arms 3 and 4 from this one value,
  // raised by the height the torso has lost.
  legsInitialY = arms[3]->localPosition.y;
  for (size_t k = 0; k < arms.size(); ++k) ropeSpawners[k] = RequireChild(*this, ROPE_SPAWNER_PATHS[k]);
  for (size_t k = 0; k < arms.size(); ++k) lineRenderers[k] = Require<LineRenderer>(*this, ROPE_SPAWNER_PATHS[k]);
  for (size_t k = 0; k < ORGAN_PATHS.size(); ++k) spriteRenderers[k] = Require<SpriteRenderer>(*this, ORGAN_PATHS[k]);
  seatTransform = RequireChild(*this, "Seat");
  // ManageLegs puts the seat this far below the torso's bottom. A y scale of 0.5 on a collider 2
  // high gives 0.5.
  seatHalfHeight = seatTransform->localScale.y * Require<BoxCollider2D>(*this, "Seat")->size.y * 0.5f;
  // The result is dropped; the call is here for its check, because Start dereferences this
  // collider without testing it.
  Require<BoxCollider2D>(*this, "Torso");  // its height is the robot's health
  animator = Require<Animator>(*this, "");
  RequireSet(*this, startHook, "startHook");
  RequireSet(*this, floatingText, "floatingText");
  blurEffect = Require<BlurEffect>(*this, "Effect");
  joint = Require<TargetJoint2D>(*this, "");
  laserCollider = RequireAt<BoxCollider2D>(*this, "Laser");
  RequireAt<Laser>(*this, "Laser");  // switched off when the head flies
  sparkles = Require<ParticleEmitter>(*this, "Torso/Sparkles");
  smoke = Require<ParticleEmitter>(*this, "Torso/Smoke");
  embers = Require<ParticleEmitter>(*this, "Torso/Embers");
  face = Require<SpriteRenderer>(*this, "Head/Face");
  body = Require<Rigidbody2D>(*this, "");
}

void Robot::Start() {
  // The angle KeepBodyStraight keeps turning the body back to.
  initialRotation = gameObject->Rotation();
  // The configured step, not the one in force: a reload during slow motion must not inherit a shrunken step.
  initialFixedDeltaTime = TimeState{}.fixedDeltaTime;
  // SlowTime multiplies this stored base, not the step in force, so repeated calls do not
  // compound: a classic burn stays at 0.165 of it.
  Time::SetFixedDeltaTime(initialFixedDeltaTime);
  layerDefault = Engine::Current().LayerFromName("Default");
  for (size_t k = 0; k < lineRenderers.size(); ++k) lineRenderers[k]->sortingOrder = ROPE_SORTING_ORDERS[k];
  // Scales 0.5 and 1 on a collider 4 high give 2 world units. Burns and regrowth write the torso's
  // local y scale as a share of this height, so a whole torso has scale 1 there.
  torsoInitialHeight =
      gameObject->localScale.y * torso->localScale.y * torso->GetComponent<BoxCollider2D>()->size.y;
  torsoCurrentHeight = torsoInitialHeight;
  SetBurnEffects(false);
  // Optional: the robot also runs in a world of its own, without the run around it.
  soundManager = Scene::FindObjectOfType<SoundManager>();
  gameManager = RequireObjectOfType<GameHost>(*this, "GameManager");
  // Only the colours below depend on the run; without one the organs keep the sprites they came
  // with.
  if (!gameManager) return;  // logged: a robot in a world of its own, as its tests run it
  for (int organ = 0; organ < 6; ++organ)
    SetOrganSprite(static_cast<Organ>(organ), gameManager->GetCurrentOrgans()[organ]);
}

// Dresses the organ, its blur ghost and, for an arm, its rope together. An unknown organ is
// ignored without a log entry.
void Robot::SetOrganSprite(Organ organ, int colorIndex) {
  int index = static_cast<int>(organ);
  if (index < 0 || index >= 6) return;
  // With ten sets, 12 becomes 9 and -1 becomes 0.
  int used = std::clamp(colorIndex, 0, NUMBER_OF_ROBOT_COLOR_SETS - 1);
  if (used != colorIndex) LOG_WARNING(LogCategory::Robot, "colour set %d is out of range; organ %d wears set %d", colorIndex, index, used);
  const std::vector<Sprite>& set = allSpriteSets[used];
  // Tested before anything is assigned, so a short set is never indexed past its end and no organ
  // ends up half changed.
  if (set.size() < SET_SIZE) {
    LOG_WARNING(LogCategory::Robot, "colour set %d holds %zu sprites, not %d; organ %d keeps its look", used, set.size(),
                SET_SIZE, index);
    return;
  }
  int slot = organ == Organ::TORSO ? SET_TORSO : organ == Organ::HEAD ? SET_HEAD : SET_ARM;
  spriteRenderers[index]->sprite = set[slot];
  blurEffect->SetSprite(index, set[slot]);
  // Arms start at organ index 2, so Arm1 (2) takes rope 0 and Arm4 (5) takes rope 3.
  if (slot == SET_ARM) lineRenderers[index - 2]->SetMainTexture(set[SET_ROPE]);
}

void Robot::StartGame(bool started, GameMode mode) {
  gameMode = mode;
  gameStarted = started;
  // A classic run leaves the robot where it already stands.
  if (mode == GameMode::MULTIPLE_CHOICE || mode == GameMode::TRUE_FALSE) gameObject->SetPosition({0, 5, 0});
  if (mode == GameMode::TRUE_FALSE) {
    animator->enabled = false;
    for (const char* path : {"Platform-1", "Platform-1/BoxBackground", "Platform-2", "Platform-2/BoxBackground"})
      Require<SpriteRenderer>(*this, path)->enabled = false;
  }
  if (mode == GameMode::CLASSIC) body->velocity = {0, -1.25f};
  // This flag is the hook's whole state: OnStartHook reads it, and the ropes are drawn to the hook
  // until SetTarget clears it.
  startHook->enabled = started && mode == GameMode::CLASSIC;
  Require<Camera>(*this, "RoboCam")->enabled = false;
}

void Robot::UpdateOldOrganTransformations() {
  // Taken before the choice below, so a delayed ghost shows where the organs were in this step,
  // not where they are when the wait ends.
  const OrganSnapshot snapshot = TakeOrganSnapshot();
  // A fast robot's ghost trails it by two steps; a slow one's shows at once, with no routine made each step.
  if (std::hypot(body->velocity.x, body->velocity.y) > FAST_SNAPSHOT_SPEED) {
    StartRoutine(ShowSnapshotLater(snapshot));
  } else {
    ShowSnapshot(snapshot);
  }
}

std::array<ObjectRef, 6> Robot::Organs() const { return {torso, head, arms[0], arms[1], arms[2], arms[3]}; }

Robot::OrganSnapshot Robot::TakeOrganSnapshot() const {
  const std::array<ObjectRef, 6> organs = Organs();
  OrganSnapshot snapshot{};
  for (size_t k = 0; k < organs.size(); ++k) {
    snapshot.positions[k] = organs[k]->Position();
    // The engine's single angle in degrees goes into z, the axis that turns a part within the
    // picture.
    snapshot.rotations[k] = {0, 0, organs[k]->Rotation()};
  }
  // Burns shrink the torso and ManageLegs folds arms 3 and 4. Arms 1 and 2 shrink only in
  // FailureTest's losing branch, where LoseHead switches the ghost off.
  snapshot.scales = {torso->localScale, arms[2]->localScale, arms[3]->localScale};
  return snapshot;
}

void Robot::ShowSnapshot(const OrganSnapshot& snapshot) {
  blurEffect->SetEffectTransformations(snapshot.positions, snapshot.rotations, snapshot.scales);
}

// The snapshot is passed by value because the routine outlives its caller's local; a reference
// would dangle after the wait.
Routine Robot::ShowSnapshotLater(OrganSnapshot snapshot) {
  // A step of 0.02 gives a wait of 0.04. Slow motion shortens the step, and this wait with it.
  co_await WaitForSeconds{2 * Time::FixedDeltaTime()};
  ShowSnapshot(snapshot);
}
