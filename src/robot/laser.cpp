// Laser: the slow creep, the fast moves on answers, its floor and ceiling, and the platform lasers.
#include "robot/laser.h"

#include <cmath>

#include "platform/engine.h"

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
      .Field("diffYBetweenPlatformLasers", &Laser::diffYBetweenPlatformLasers);
}

void Laser::Start() { head = Scene::Find("Robot/Head"); }
void Laser::FixedUpdate() {}

void Laser::SetGameMode(GameMode mode, GameObject* trueOwner, GameObject* falseOwner) {
  (void)trueOwner, (void)falseOwner;
  gameMode = mode;
}

void Laser::ChangeMoveDistanceBy(float y) {
  currentAnswerDistance = 0;
  fastMoving = true;
  answerDistanceToMove = y;
  fastMoveCofactor = y < 0 ? -1.0f : 1.0f;
}

void Laser::SpawnFloatingText(std::string text) { (void)text; }
