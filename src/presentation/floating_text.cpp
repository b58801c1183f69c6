// The age and the fade count real time, so a text shown while the game is paused still goes away.
#include "presentation/floating_text.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"

bool FloatingText::IsValidTemplate(const FloatingText& text) {
  // The strict comparison keeps the divisor of the fade in Update above zero; isfinite also turns
  // away NaN and infinity.
  return std::isfinite(text.fadeTime) && std::isfinite(text.destroyTime) && text.destroyTime > text.fadeTime;
}

void FloatingText::Awake() {
  textMesh = Require<Text>(*this, "");
  if (IsValidTemplate(*this)) return;
  LOG_ERROR(LogCategory::Presentation, "%s: destroyTime %g is not above fadeTime %g; the text is removed",
            gameObject->Path().c_str(), destroyTime, fadeTime);
  Scene::Destroy(gameObject);
}

void FloatingText::Update() {
  timer += Time::UnscaledDeltaTime();
  if (timer > fadeTime) {
    // With the defaults, at 0.75 s alpha is 1 - 0.25 / 0.5 = 0.5. The clamp stops a long frame
    // from making it negative.
    textMesh->color.a = 1 - Clamp01((timer - fadeTime) / (destroyTime - fadeTime));
  }
  if (timer > destroyTime) Scene::Destroy(gameObject);
  Vector3 position = gameObject->Position();
  // The rise uses game time, unlike the age.
  position.y += speedY * Time::DeltaTime();
  gameObject->SetPosition(position);
}

void FloatingText::SetText(std::string message) {
  // Keeps the height; textMesh below must already be set by Awake.
  gameObject->SetPosition({0, gameObject->Position().y, 0});
  textMesh->text = std::move(message);
}
