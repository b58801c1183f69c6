// Starts the (local-only) analytics once per launch and keeps itself across scene loads.
#pragma once

#include "platform/component.h"

class AnalyticsManager : public Component {
 public:
  static void Reflect(TypeBuilder<AnalyticsManager>&) {}
  void Awake() override;
  // How many times analytics were started in this process.
  static int StartCount();
};
