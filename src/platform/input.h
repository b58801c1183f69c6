// This frame's input: the primary pointer, the back key and the keys pressed, from the window or a script.
#pragma once

#include <string>
#include <vector>

#include "platform/math_types.h"

class Input {
 public:
  // Clears last frame's presses and applies what was queued for this frame.
  void BeginFrame();

  // Queue input for the next frame (window events and automation both come in this way).
  void QueuePointerDown(float x, float y);  // pixels, origin bottom left
  void QueuePointerMove(float x, float y);
  void QueuePointerUp(float x, float y);
  // Key names are SDL's key names: "Escape", "Backspace", "Return", "Left", "3", "Keypad 3", "T".
  void QueueKey(const std::string& name);
  // Text typed on a keyboard (any script, UTF-8), as the system's text input composed it.
  void QueueText(const std::string& utf8);
  // The name a window gives the key that `name` stands for, as the game compares it ("c" is "C", "keypad 3"
  // is "Keypad 3"), or "" when no key goes by that name ("Enter" is "Return").
  static std::string KeyName(const std::string& name);

  // The primary pointer (first touch or the left mouse button) went down during this frame.
  bool PointerDown() const { return pointerDown; }
  // It is held down now (for dragging a slider).
  bool PointerHeld() const { return pointerHeld; }
  bool PointerUp() const { return pointerUp; }
  Vector2 PointerPosition() const { return pointerPosition; }
  bool KeyDown(const std::string& name) const;
  // A key that the UI used (a focused button pressed with Return) is hidden from the game for this frame.
  void ConsumeKey(const std::string& name);
  const std::vector<std::string>& KeysDown() const { return keys; }
  // This frame's typed text, empty when none.
  const std::string& TypedText() const { return typed; }
  // Escape or the Android back key.
  bool BackKeyDown() const { return KeyDown("Escape") || KeyDown("AC Back"); }

  // Set by the UI when this frame's pointer press landed on a widget.
  bool pointerOverUi = false;

 private:
  bool pointerDown = false;
  bool pointerHeld = false;
  bool pointerUp = false;
  Vector2 pointerPosition;
  std::vector<std::string> keys;
  bool queuedPointer = false;
  bool queuedUp = false;
  bool queuedMove = false;
  Vector2 queuedPosition;
  std::vector<std::string> queuedKeys;
  std::string typed;
  std::string queuedText;
};
