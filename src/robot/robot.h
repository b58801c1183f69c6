// The player's robot: its six organs and colour sets, its swing on joint and ropes, its burns and recovery.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "run/game_host.h"
#include "run/game_types.h"

class Animator;
class BlurEffect;
class BoxCollider2D;
class LineRenderer;
class ParticleEmitter;
class Rigidbody2D;
class SoundManager;
class SpriteRenderer;
class TargetJoint2D;

class Robot : public Component {
 public:
  static constexpr int NUMBER_OF_ROBOT_COLOR_SETS = 10;
  static constexpr float FULL_REGEN_TIME = 20;  // seconds to regrow one world unit of torso

  static void Reflect(TypeBuilder<Robot>& t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(BoxCollider2D& other) override;
  void OnTriggerStay2D(BoxCollider2D& other) override;
  void OnTriggerExit2D(BoxCollider2D& other) override;

  // Assembly and appearance.
  void SetOrganSprite(Organ organ, int colorIndex);
  void StartGame(bool started, GameMode gameMode);
  // Starts one snapshot routine for the motion-blur ghost.
  void UpdateOldOrganTransformations();

  // Locomotion.
  void SetTarget(GameObject* shootTarget, bool leftSide);
  void ShootLaser(GameObject* shootTarget);
  void CutPlatformConnection();
  void SetLines(int armIndex, bool enabled, Vector3 additionalPos);
  void HangFromStartHook();
  bool OnStartHook() const;
  void LookAt(GameObject* trans, GameObject* lookTarget, Vector3 additionalPos);
  void KeepBodyStraight();
  void ManageLegs();
  void ScaleLegs(int armIndex, bool shrink);

  // Hazards and recovery.
  void SlowTime(bool slow);
  void Regenerate();
  void ManageHeadFly();
  void GameOver();
  void Heal();
  void DisableImmunity();
  void SpawnFloatingText(std::string text);
  void ClearSparkles();
  bool isHeadFlying() const { return headFlying; }

  // The face: worried near the laser, happy for a moment after a rescue, calm otherwise.
  enum class Mood { CALM = 0, WORRIED = 1, HAPPY = 2 };
  static constexpr float WORRY_DISTANCE = 1.1f;  // world units between the torso's bottom and the laser
  static constexpr float HAPPY_TIME = 1.5f;      // seconds of real time
  void Cheer();
  Mood CurrentMood() const;

  std::array<Ref<LineRenderer>, 4> lineRenderers;
  std::array<ObjectRef, 4> ropeSpawners;
  ObjectRef head;
  std::array<ObjectRef, 4> arms;
  ObjectRef torso;
  ObjectRef target;
  Ref<BoxCollider2D> targetBoxCollider;
  Vector3 targetScale{1, 1, 1};
  Ref<TargetJoint2D> joint;
  int layerDefault = 0;
  Ref<BoxCollider2D> laserCollider;
  float torsoInitialHeight = 0;  // world units
  float torsoCurrentHeight = 0;  // world units
  Ref<Rigidbody2D> body;
  bool shrinkLegs = false;
  bool regenActive = false;
  bool slowMotionActive = false;
  float initialFixedDeltaTime = 0;  // the configured physics step, never a slowed one
  bool headFlying = false;
  float headFlyAcceleration = 5;      // units per second squared
  float headRotateAcceleration = -15;  // degrees per second squared, clockwise
  float headFlySpeed = 0;
  float headRotateSpeed = 0;
  float legsInitialY = 0;
  Ref<ParticleEmitter> sparkles;
  std::array<Ref<SpriteRenderer>, 6> spriteRenderers;  // in Organ order
  std::vector<Sprite> robot1, robot2, robot3, robot4, robot5, robot6, robot7, robot8, robot9, robot10;
  ObjectRef floatingText;
  // Scenery only: a classic run hangs the robot's ropes from it until the first box takes them.
  Ref<SpriteRenderer> startHook;
  // robot1..robot10 in order: torso, head, arm, rope. Not a scene field (the dump shows robot1..robot10).
  std::array<std::vector<Sprite>, NUMBER_OF_ROBOT_COLOR_SETS> allSpriteSets;
  float initialRotation = 0;  // degrees
  Ref<BlurEffect> blurEffect;
  float slowTimeCofactorClassic = 0.165f;
  float slowTimeCofactorMultipleChoice = 0.57f;
  float slowTimeCofactorTrueFalse = 0.5f;
  bool gameStarted = false;
  // The run this robot belongs to; logged as missing at the first frame. The robot's own tests run it in a
  // world without one, so its calls up to the run check it.
  Ref<GameHost> gameManager;
  bool colliding = false;
  float oldDiffY = 0;  // the smallest torso height of the current laser contact
  Ref<Animator> animator;
  Ref<SoundManager> soundManager;  // optional: the robot's own tests run it without sound
  GameMode gameMode = GameMode::CLASSIC;
  float shootTimer = 0;
  ObjectRef seatTransform;
  float seatHalfHeight = 0;
  float randomLaserTargetX1 = 0;  // fraction of the laser's width
  float randomLaserTargetX2 = 0;
  float dampingTimer = 0;
  int dampingCofactor = 1;
  float TRUE_FALSE_SPEED_Y = 0.35f;  // units per second the hooks slide down a wall
  float trueFalseFallY = 0;
  bool leftSide = false;
  bool fallingDueToPlatformCut = false;
  bool askedToContinue = false;
  bool immuneToLaser = false;
  bool burnBegun = false;  // the current contact has cut, posed and sounded; a contact met while immune waits
  Ref<ParticleEmitter> smoke;   // the torso's "Smoke", with the sparkles while burning
  Ref<ParticleEmitter> embers;  // the torso's "Embers", likewise
  Ref<SpriteRenderer> face;     // the head's "Face"
  Sprite faceCalm, faceWorried, faceHappy;
  float happyTimer = 0;  // seconds of real time left of the happy face

 private:
  // Where the organs are, for the ghost of the blur effect.
  struct OrganSnapshot {
    std::array<Vector3, 6> positions;
    std::array<Vector3, 6> rotations;
    std::array<Vector3, 3> scales;  // the torso's, arm 3's and arm 4's
  };
  OrganSnapshot TakeOrganSnapshot() const;
  void ShowSnapshot(const OrganSnapshot& snapshot);
  Routine ShowSnapshotLater(OrganSnapshot snapshot);
  std::array<ObjectRef, 6> Organs() const;  // torso, head, arms 1 to 4
  float HealthRatio() const;                 // 1 = whole torso
  Vector2 TargetSize() const;                // world units
  Vector3 HookOffset(int rope) const;        // from the target's position
  float WallHookX() const;
  void WallStep();
  void ShotStep();
  void PlayJumpSound();
  bool IsBurning(const BoxCollider2D& other) const;
  void BeginBurn(const BoxCollider2D& other);
  float BurnLine(const BoxCollider2D& other) const;
  float SlowTimeCofactor() const;
  void FailureTest(float b);
  bool IsBelowView() const;
  void LoseHead();
  void SetBurnEffects(bool on);
  bool NearLaser() const;
};
