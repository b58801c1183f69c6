// Double-buffers input so that everything queued before a frame is seen for exactly that frame.
#include "platform/input.h"

#include <algorithm>

void Input::BeginFrame() {
  pointerDown = queuedPointer;
  pointerPosition = queuedPosition;
  keys.swap(queuedKeys);
  queuedKeys.clear();
  queuedPointer = false;
  pointerOverUi = false;
}

void Input::QueuePointerDown(float x, float y) {
  queuedPointer = true;
  queuedPosition = {x, y};
}

void Input::QueueKey(const std::string& name) { queuedKeys.push_back(name); }

bool Input::KeyDown(const std::string& name) const {
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}
