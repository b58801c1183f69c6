// A short-lived world label that shows the points of an answer: it rises, fades and removes itself.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/text.h"

class FloatingText : public Component {
 public:
  static void Reflect(TypeBuilder<FloatingText>& t) {
    t.Field("speedY", &FloatingText::speedY)
        .Field("destroyTime", &FloatingText::destroyTime)
        .Field("fadeTime", &FloatingText::fadeTime)
        .Field("timer", &FloatingText::timer)
        .Field("textMesh", &FloatingText::textMesh)
        .Method("SetText", &FloatingText::SetText);
  }

  // A fade needs destroyTime above fadeTime; anything else is a broken template.
  static bool IsValidTemplate(const FloatingText& text);

  // A copy made from a broken template is reported and removed at once.
  void Awake() override;
  void Update() override;
  // Called once, right after creation: moves the text to world x = 0, z = 0 and shows `message`.
  void SetText(std::string message);

  float speedY = 1.5f;       // world units per second of game time, upwards
  float destroyTime = 1.0f;  // seconds of real time after which the text is removed
  float fadeTime = 0.5f;     // seconds of real time after which it starts to fade
  float timer = 0;           // age in seconds of real time
  Ref<Text> textMesh;
};
