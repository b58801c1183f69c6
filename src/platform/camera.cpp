// Camera lookup.
#include "platform/camera.h"

#include "platform/engine.h"

// Asked by the robot every physics step: no list of the cameras is made for it.
Camera* Camera::Main() {
  return Engine::Current().FindObjectOfType<Camera>([](const Camera& c) { return c.isMain && c.enabled; });
}
