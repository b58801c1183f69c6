// Where a widget goes, and how big it is, in the larger-buttons layout; the scene's own place is kept to go back.
#pragma once

#include "platform/component.h"
#include "platform/math_types.h"

class LargerLayout : public Component {
 public:
  static void Reflect(TypeBuilder<LargerLayout>& t) {
    t.Field("largerPosition", &LargerLayout::largerPosition).Field("largerSize", &LargerLayout::largerSize);
  }

  // Moves and sizes the widget's RectTransform for the larger layout, or puts it back where the scene had it.
  void Use(bool larger);

  Vector2 largerPosition;  // local position, canvas units of the 1080 x 1920 reference
  Vector2 largerSize;      // the RectTransform's sizeDelta

 private:
  bool inUse = false;
  Vector2 scenePosition;
  Vector2 sceneSize;
};
