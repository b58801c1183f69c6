// The bootstrap component: keeps itself across scene loads and opens the game scene.
#pragma once

#include "platform/component.h"

class AdManager : public Component {
 public:
  static AdManager* Instance;
  static void Reflect(TypeBuilder<AdManager>&) {}
  void Start() override;
  void OnDestroy() override;
};
