// Laser: the slow creep, the fast moves on answers, its floor and ceiling, and the platform lasers.
#include "robot/laser.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/sprite_renderer.h"
#include "presentation/floating_text.h"

namespace {

constexpr Vector3 FLOATING_TEXT_LIFT{0, 0.5f, 0};

constexpr std::array<const char*, 2> EMITTERS{"EmitterLeft", "EmitterRight"};
constexpr std::array<float, 2> EMITTER_SIDES{-1, 1};  // the left and right edge of the view

void PutAtHeight(GameObject& object, float y) {
  Vector3 at = object.Position();
  object.SetPosition({at.x, y, at.z});
}

}  // namespace

void Laser::Reflect(TypeBuilder<Laser>& t) {
  t.Field("gameMode", &Laser::gameMode)
      .Field("speedFast", &Laser::speedFast)
      .Field("answerDistanceToMove", &Laser::answerDistanceToMove)
      .Field("fastMoving", &Laser::fastMoving)
      .Field("currentAnswerDistance", &Laser::currentAnswerDistance)
      .Field("fastMoveCofactor", &Laser::fastMoveCofactor)
      .Field("head", &Laser::head)
      .Field("floatingText", &Laser::floatingText)
      .Field("platformLaserTrue", &Laser::platformLaserTrue)
      .Field("platformLaserFalse", &Laser::platformLaserFalse)
      .Field("diffYBetweenPlatformLasers", &Laser::diffYBetweenPlatformLasers)
      .Field("rescueMoving", &Laser::rescueMoving)
      .Method("SpawnFloatingText", &Laser::SpawnFloatingText);
}

void Laser::Awake() {
  RequireSet(*this, floatingText, "floatingText");
  for (size_t k = 0; k < emitters.size(); ++k) emitters[k] = RequireChild(*this, EMITTERS[k]);
  Require<SpriteRenderer>(*this, "QuestionPlate");
  beamSprites = {Require<SpriteRenderer>(*this, ""), Require<SpriteRenderer>(*this, "Glow")};
  // The widths are kept before PlaceEmitters changes them, so each later call stretches from the
  // scene's own width and the beam can become narrower again.
  for (size_t k = 0; k < beamSprites.size(); ++k) designWidths[k] = beamSprites[k]->size.x;
}

// The head is found when a run first switches the laser on, which is when its first frame comes.
void Laser::Start() {
  head = RequireFound(*this, "Robot/Head");
  PlaceEmitters();
}

void Laser::PlaceEmitters() {
  Camera* camera = Camera::Main();
  // Without a camera there is no view to measure, and a height of zero would be divided by.
  if (!camera || Screen::Height() <= 0) return;
  // The orthographic size is half the view's height, so the aspect ratio turns it into half the
  // width: 5 on a 1920 by 1080 screen gives about 8.9.
  float halfWidth = camera->orthographicSize * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
  for (size_t k = 0; k < emitters.size(); ++k) {
    Vector3 at = emitters[k]->Position();
    emitters[k]->SetPosition({camera->gameObject->Position().x + EMITTER_SIDES[k] * halfWidth, at.y, at.z});
  }
  // Only the drawing widens: the collider keeps its width, so a run plays the same on every screen shape.
  for (size_t k = 0; k < beamSprites.size(); ++k) beamSprites[k]->size.x = std::max(designWidths[k], 2 * halfWidth);
}

void Laser::FixedUpdate() {
  if (gameMode == GameMode::CLASSIC) return;
  float dt = Time::DeltaTime();
  Vector3 at = gameObject->Position();
  // Only multiple choice creeps, and the creep goes on during a fast move, adding to it or working
  // against it.
  if (gameMode == GameMode::MULTIPLE_CHOICE) at.y += dt * SPEED_SLOW_Y * creepFactor;
  if (fastMoving) {
    at.y += dt * fastMoveCofactor * speedFast;
    // Distance is counted without sign, while the cofactor gives the direction. The move ends with
    // the step that passes its length, so it can run over by less than one step.
    currentAnswerDistance += dt * speedFast;
    if (currentAnswerDistance > std::fabs(answerDistanceToMove)) fastMoving = false;
  }
  // The floor holds the height but does not end a fast move, which runs on until its length is
  // used up. Near the head the fast move ends, but the height is not held back.
  if (at.y < FLOOR_Y) {
    at.y = FLOOR_Y;
  } else if (at.y > head->Position().y - HEAD_CLEARANCE) {
    fastMoving = false;
  }
  // The rescue mark ends with its move, whatever stopped it, so a later answer starts afresh.
  if (!fastMoving) rescueMoving = false;
  gameObject->SetPosition(at);
  if (gameMode != GameMode::TRUE_FALSE) return;
  PutAtHeight(*platformLaserTrue, at.y - diffYBetweenPlatformLasers);
  PutAtHeight(*platformLaserFalse, at.y - diffYBetweenPlatformLasers);
}

void Laser::SetGameMode(GameMode mode, GameObject* platformTrue, GameObject* platformFalse) {
  gameMode = mode;
  if (mode == GameMode::MULTIPLE_CHOICE) speedFast = SPEED_FAST_MULTIPLE_CHOICES_Y;
  if (mode != GameMode::TRUE_FALSE) return;
  platformLaserTrue = RequireChildOf(*this, *platformTrue, "TrueFalseLaser/Sprite");
  platformLaserFalse = RequireChildOf(*this, *platformFalse, "TrueFalseLaser/Sprite");
  // Measured once, from the true platform's laser, and then used for both, so the beam and
  // platforms must already be in place when the mode is set.
  diffYBetweenPlatformLasers = gameObject->Position().y - platformLaserTrue->Position().y;
  speedFast = SPEED_FAST_TRUE_FALSE_Y;
  // The equation rides on a plate of its own under the beam.
  Require<SpriteRenderer>(*this, "QuestionPlate")->enabled = true;
}

void Laser::ChangeMoveDistanceBy(float y) {
  // If a rescue of 3 has covered 1, an answer of -0.5 starts a move of 2 - 0.5 = 1.5. The rescue
  // mark stays set, so further answers add up too.
  StartMove(rescueMoving && fastMoving ? RemainingMove() + y : y);
}

void Laser::RescueMoveBy(float y) {
  // StartMove leaves the rescue mark alone, so it is set here.
  StartMove(y);
  rescueMoving = true;
}

float Laser::RemainingMove() const {
  // A finished move may have run past its length; the maximum makes that zero rather than a push
  // the other way.
  return fastMoveCofactor * std::max(0.0f, std::fabs(answerDistanceToMove) - currentAnswerDistance);
}

void Laser::StartMove(float y) {
  currentAnswerDistance = 0;
  fastMoving = true;
  answerDistanceToMove = y;
  fastMoveCofactor = y < 0 ? -1.0f : 1.0f;
}

void Laser::SpawnFloatingText(std::string text) {
  GameObject* copy = Engine::Current().Instantiate(*floatingText, gameObject->Position() + FLOATING_TEXT_LIFT, 0);
  RequireIn<FloatingText>(*this, *copy, "")->SetText(std::move(text));
}
