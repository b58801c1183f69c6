// Camera lookup.
#include "platform/camera.h"

#include "platform/engine.h"

Camera* Camera::Main() {
  for (auto* c : Engine::Current().FindObjectsOfType<Camera>())
    if (c->isMain && c->enabled) return c;
  return nullptr;
}
