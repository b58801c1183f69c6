// Swapping a widget between the scene's layout and the larger one.
#include "options/larger_layout.h"

#include "platform/ui_widgets.h"

void LargerLayout::Use(bool larger) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect || larger == inUse) return;
  Vector3& at = gameObject->localPosition;
  if (larger) {
    scenePosition = {at.x, at.y};
    sceneSize = rect->sizeDelta;
  }
  const Vector2 position = larger ? largerPosition : scenePosition;
  at.x = position.x;
  at.y = position.y;
  rect->sizeDelta = larger ? largerSize : sceneSize;
  inUse = larger;
}
