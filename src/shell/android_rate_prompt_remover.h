// Removes its own object as it is created: the rating prompt it carries has no use on this platform.
#pragma once

#include "platform/component.h"
#include "platform/engine.h"

class AndroidRatePromptRemover : public Component {
 public:
  static void Reflect(TypeBuilder<AndroidRatePromptRemover>&) {}
  void Awake() override { Engine::Current().Destroy(gameObject); }
};
