// The UI at run time: draws the canvases, turns taps and keys into clicks and slider drags, presses by path.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/automation.h"
#include "platform/ref.h"
#include "platform/subsystem.h"
#include "platform/ui_layout.h"

class Button;
class Engine;
class Input;
class Renderer;
struct LabelFit;
class Slider;
struct ScreenRect;

class UiSystem : public Subsystem, public Automation {
 public:
  explicit UiSystem(Engine& engine);

  // Hit-testing and keyboard focus for this frame's input.
  void BeginFrame() override;

  std::string Press(const std::string& path) override;
  std::string Slide(const std::string& path, float value) override;

  // Draws every canvas through the renderer (registered as its overlay).
  void Draw(Renderer& renderer);

  // The rectangle an object of a canvas has now, in the renderer's pixels (origin top left); false when not laid out.
  bool ScreenRectOf(const GameObject& object, ScreenRect& out);
  // The lines the object's label is drawn in now; empty when it has none, is not laid out or nothing draws.
  std::vector<std::string> LabelLines(const GameObject& object);
  // How the object's label is set now, its size in the renderer's pixels; false when it shows no text.
  bool LabelFitOf(const GameObject& object, LabelFit& out);
  // Where the object's label puts its lines now, in the renderer's pixels; false when it shows no text.
  bool LabelBoundsOf(const GameObject& object, ScreenRect& out);
  // The button or slider the keyboard focus is on (shown with an outline), or null.
  GameObject* FocusedWidget() const { return focused.get(); }
  // The keys go to what is typed, not to a focused button; the next Tab starts the ring afresh.
  void DropFocus() { focused = nullptr; }

  // How long (real seconds) and how small a pressed button is drawn.
  static constexpr float PRESS_TIME = 0.12f;
  static constexpr float PRESS_SCALE = 0.94f;
  // Below this a group's alpha counts as hidden.
  static constexpr float VISIBLE_ALPHA = 0.01f;
  // How far Page Up / Page Down move a focused slider, in arrow steps.
  static constexpr int PAGE_STEPS = 5;

 private:
  void HookOverlay();
  // The whole screen in layout pixels.
  UiBox ScreenBox() const;
  // Layout pixels (origin bottom left) to the renderer's (origin top left).
  ScreenRect ToScreen(const UiBox& box) const;
  void HandlePointerDown(Input& input);
  void FollowDrag(const Input& input);
  void HandleKeys(Input& input);
  // Enter presses a focused button, the arrows and page keys move a focused slider; the keys used are spent.
  void OperateFocused(Input& input, int index);

  // Enabled, interactable, in interactable groups and visible (not checking what covers it).
  bool CanPress(const UiNode& node) const;
  bool CanSlide(const UiNode& node) const;
  // Pressable (or slidable), with its centre on screen and on top there: what the keyboard may focus.
  bool CanReach(int index) const;
  void Click(Button& button);
  static void SlideTo(Slider& slider, const UiBox& track, float pointerX);

  // The keyboard's stops: the reachable widgets of the top-most panel that has any, in reading order.
  void CollectFocusRing();
  // Sorts the ring in lines from the top; a widget whose middle lies within a line's first widget joins it.
  void SortInReadingOrder();
  void MoveFocus(int step);
  // The ring's stop where the keyboard last was in the ring's panel, or -1 (first visit, or it is gone).
  int RememberedStop() const;
  // The panel the ring's stops belong to (null for widgets outside any panel).
  GameObject* RingPanel() const;

  // Finds the unique widget of type T whose path is `path` or ends with "/" + path; "" or why not.
  template <class T>
  std::string FindUnique(const std::string& path, const char* kind, T*& found) const;
  // FindUnique, then lays out and checks it is visible and `usable`; `index` is its node.
  template <class T>
  std::string FindUsable(const std::string& path, const char* kind, bool (UiSystem::*usable)(const UiNode&) const,
                         int& index);
  // Why the laid-out widget (null: not laid out) cannot be used: hidden or not interactable; "" when it can.
  std::string CheckUsable(const std::string& path, const UiNode* node, bool usable) const;
  // Why a tap at the centre of the node at `index` would not reach it: off screen or covered; "" when it would.
  std::string CheckOnTop(const std::string& path, int index) const;
  // The laid-out node of the object when it is a label showing text and something draws it; else null.
  const UiNode* ShownLabel(const GameObject& object);

  Engine& engine;
  UiLayout layout;
  bool overlayHooked = false;
  Ref<Button> pressed;  // drawn squeezed until pressedAt + PRESS_TIME
  double pressedAt = -1;
  Ref<Slider> dragging;
  ObjectRef focused;
  std::vector<int> focusRing;
  // Where the focus last was in each panel, so that a view left with Escape gives the keys back to the button
  // that opened it.
  std::vector<std::pair<ObjectRef, ObjectRef>> lastFocusInPanel;
  bool releasePending = false;  // a scripted press lifts the pointer the frame after it went down
  Vector2 releaseAt;
};
