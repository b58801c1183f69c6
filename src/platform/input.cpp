// Double-buffers input so that everything queued before a frame is seen for exactly that frame.
#include "platform/input.h"

#include <algorithm>

#include <SDL.h>

void Input::BeginFrame() {
  pointerDown = queuedPointer;
  pointerUp = queuedUp;
  if (queuedPointer) pointerHeld = true;
  if (queuedUp && !queuedPointer) pointerHeld = false;
  // With nothing queued the last known position stays.
  if (queuedPointer || queuedMove || queuedUp) pointerPosition = queuedPosition;
  queuedUp = false;
  queuedMove = false;
  // After the swap queuedKeys holds last frame's keys, so it must be cleared or they would return
  // next frame.
  keys.swap(queuedKeys);
  queuedKeys.clear();
  typed.swap(queuedText);
  queuedText.clear();
  queuedPointer = false;
  // Cleared here, so the UI has to set it after BeginFrame in each frame.
  pointerOverUi = false;
}

void Input::QueueText(const std::string& utf8) { queuedText += utf8; }

void Input::QueuePointerDown(float x, float y) {
  queuedPointer = true;
  queuedPosition = {x, y};
}

void Input::QueuePointerMove(float x, float y) {
  queuedMove = true;
  queuedPosition = {x, y};
}

void Input::QueuePointerUp(float x, float y) {
  queuedUp = true;
  // A press queued for the same frame keeps its place: down at (10, 10) and up at (30, 10) report
  // (10, 10).
  if (!queuedPointer) queuedPosition = {x, y};
}

void Input::QueueKey(const std::string& name) { queuedKeys.push_back(name); }

std::string Input::KeyName(const std::string& name) {
  const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  return key == SDLK_UNKNOWN ? "" : SDL_GetKeyName(key);
}

bool Input::KeyDown(const std::string& name) const {
  return std::find(keys.begin(), keys.end(), name) != keys.end();
}

// Removes every entry of that name, as a key can be queued more than once per frame.
void Input::ConsumeKey(const std::string& name) { std::erase(keys, name); }
