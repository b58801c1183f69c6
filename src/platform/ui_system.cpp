// Pointer and keyboard input for the UI: clicks through hit-testing, slider drags, the keyboard focus.
#include "platform/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/ui_widgets.h"

namespace {
// Keys that press the focused button, and keys that move a focused slider.
constexpr std::array<const char*, 3> PRESS_KEYS{"Return", "Keypad Enter", "Space"};
constexpr std::array<const char*, 4> SLIDER_KEYS{"Left", "Right", "PageUp", "PageDown"};

template <size_t N>
bool AnyKeyDown(const Input& input, const std::array<const char*, N>& names) {
  for (const char* name : names)
    if (input.KeyDown(name)) return true;
  return false;
}

// The slider steps this frame's keys ask for: one an arrow, a page's worth a page key.
int SliderSteps(const Input& input) {
  // Keys pressed together add up, so Left and Right in one frame cancel out.
  int steps = 0;
  if (input.KeyDown("Right")) ++steps;
  if (input.KeyDown("Left")) --steps;
  if (input.KeyDown("PageUp")) steps += UiSystem::PAGE_STEPS;
  if (input.KeyDown("PageDown")) steps -= UiSystem::PAGE_STEPS;
  return steps;
}

// Input carries key presses only, so the held modifier comes from SDL (always "none" headless).
bool ShiftHeld() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine(engine) {}

// Called each frame until a Renderer exists; the flag then stops it from hooking again. The
// callback captures `this`, so the system must stay at its address for as long as the renderer may
// call it.
void UiSystem::HookOverlay() {
  if (overlayHooked) return;
  if (Renderer* renderer = engine.GetSubsystem<Renderer>()) {
    renderer->SetOverlay([this](Renderer& r) { Draw(r); });
    overlayHooked = true;
  }
}

void UiSystem::BeginFrame() {
  HookOverlay();
  Input& input = engine.GetInput();
  // Comes before the early return below, or the release of a scripted press would wait for a frame
  // with other input.
  if (releasePending) {
    input.QueuePointerUp(releaseAt.x, releaseAt.y);
    releasePending = false;
  }
  // Most frames bring no UI input; the layout is only needed (fresh) when one does.
  if (!input.PointerDown() && !dragging && input.KeysDown().empty()) return;
  layout.Build(engine);
  // The pointer goes first: a slider grabbed here is moved by FollowDrag in the same frame, and a
  // touch clears the focus before the keys are read.
  if (input.PointerDown()) HandlePointerDown(input);
  FollowDrag(input);
  HandleKeys(input);
}

bool UiSystem::ScreenRectOf(const GameObject& object, ScreenRect& out) {
  layout.Build(engine);
  const int index = layout.IndexOf(&object);
  if (index < 0) return false;
  out = ToScreen(layout.Nodes()[index].box);
  return true;
}

UiBox UiSystem::ScreenBox() const {
  return {0, 0, static_cast<float>(engine.ScreenWidth()), static_cast<float>(engine.ScreenHeight())};
}

ScreenRect UiSystem::ToScreen(const UiBox& box) const {
  // Flips from bottom-left to top-left origin: on a screen 1080 high, a box with y 100 and h 50
  // lands at y 930.
  return {box.x, static_cast<float>(engine.ScreenHeight()) - box.y - box.h, box.w, box.h};
}

// ---------------------------------------------------------------- pointer

void UiSystem::HandlePointerDown(Input& input) {
  focused = nullptr;  // the player went back to touch
  const int hit = layout.HitTest(input.PointerPosition());
  if (hit < 0) return;
  // Set for any hit, even on a plain image or a disabled widget that will not react.
  input.pointerOverUi = true;
  const UiNode& node = layout.Nodes()[layout.ClickTarget(hit)];
  if (node.button && CanPress(node)) {
    Click(*node.button);
  } else if (node.slider && CanSlide(node)) {
    dragging = node.slider;
  }
}

void UiSystem::FollowDrag(const Input& input) {
  Slider* slider = dragging.get();
  if (!slider) return;
  const int index = layout.IndexOf(slider->gameObject);
  // PointerUp counts as still dragging, so the slider takes the position of the release before the
  // drag ends below. A slider that is hidden or made non-interactable during the drag is let go.
  if (index < 0 || !CanSlide(layout.Nodes()[index]) || !(input.PointerHeld() || input.PointerUp())) {
    dragging = nullptr;
    return;
  }
  // Only x matters, so the pointer may stray above or below the track.
  SlideTo(*slider, layout.Nodes()[index].box, input.PointerPosition().x);
  if (input.PointerUp()) dragging = nullptr;
}

void UiSystem::SlideTo(Slider& slider, const UiBox& track, float pointerX) {
  // For a track at x 200, 400 wide, a pointer at 300 gives 0.25. Beyond the ends the fraction
  // falls below 0 or above 1; it is not clamped here.
  const float fraction = track.w > 0 ? (pointerX - track.x) / track.w : 0;
  slider.SetValue(slider.ValueAt(fraction));
}

void UiSystem::Click(Button& button) {
  // Draw reads these two to show the squeeze, and they are set before the button's own handler
  // runs.
  pressed = &button;
  pressedAt = engine.Time().unscaledTime;
  button.Click();
}

bool UiSystem::CanPress(const UiNode& node) const {
  return node.button && node.button->enabled && node.button->interactable && node.interactable &&
         node.alpha > VISIBLE_ALPHA;
}

bool UiSystem::CanSlide(const UiNode& node) const {
  return node.slider && node.slider->enabled && node.slider->interactable && node.interactable &&
         node.alpha > VISIBLE_ALPHA;
}

bool UiSystem::CanReach(int index) const {
  const UiNode& node = layout.Nodes()[index];
  if (!CanPress(node) && !CanSlide(node)) return false;
  const Vector2 centre = node.box.Centre();
  // A click at the centre must lead back to this very node, so widgets under a dialog's
  // raycast-blocking picture drop out.
  return ScreenBox().Contains(centre) && layout.ClickTargetAt(centre) == index;
}

// ---------------------------------------------------------------- keyboard focus

void UiSystem::HandleKeys(Input& input) {
  int step = 0;
  // Later tests win: Up beats Down, and both beat Tab. A frame that moves the focus does not also
  // operate the widget.
  if (input.KeyDown("Tab")) step = ShiftHeld() ? -1 : 1;
  if (input.KeyDown("Down")) step = 1;
  if (input.KeyDown("Up")) step = -1;
  if (step != 0) {
    MoveFocus(step);
    return;
  }
  if (!focused) return;
  const int index = layout.IndexOf(focused.get());
  // The index test must come first, since CanReach indexes the nodes. An unreachable widget keeps
  // the focus until a press key arrives, so the focus is still there if its panel returns sooner.
  if (index >= 0 && CanReach(index))
    OperateFocused(input, index);
  else if (AnyKeyDown(input, PRESS_KEYS))
    focused = nullptr;  // its panel went away; the next Tab starts afresh
}

void UiSystem::OperateFocused(Input& input, int index) {
  const UiNode& node = layout.Nodes()[index];
  if (node.slider) {
    if (const int steps = SliderSteps(input); steps != 0)
      node.slider->SetValue(node.slider->Value() + steps * node.slider->KeyStep());
    // Consumed even when the steps cancel out, so a focused slider keeps these keys to itself.
    for (const char* key : SLIDER_KEYS) input.ConsumeKey(key);
    return;
  }
  if (!AnyKeyDown(input, PRESS_KEYS)) return;
  Click(*node.button);
  for (const char* key : PRESS_KEYS) input.ConsumeKey(key);
}

void UiSystem::CollectFocusRing() {
  focusRing.clear();
  const auto& nodes = layout.Nodes();
  int panel = -1;
  // Runs from the top-most node down: the first reachable widget picks the panel, and only widgets
  // of that panel join the ring.
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    if (!CanReach(i)) continue;
    // The empty ring marks "no panel chosen yet"; -1 cannot, because it is the real value for
    // widgets outside any group.
    if (focusRing.empty())
      panel = nodes[i].panel;
    else if (nodes[i].panel != panel)
      continue;
    focusRing.push_back(i);
  }
  SortInReadingOrder();
}

void UiSystem::SortInReadingOrder() {
  const auto& nodes = layout.Nodes();
  auto top = [&](int i) { return nodes[i].box.y + nodes[i].box.h; };
  auto leftOf = [&](int a, int b) { return nodes[a].box.x < nodes[b].box.x; };
  // y grows upwards, so the greater top edge comes first. Lines are formed afterwards, because
  // "roughly on the same line" is not transitive and would break the ordering std::sort requires.
  std::sort(focusRing.begin(), focusRing.end(),
            [&](int a, int b) { return top(a) != top(b) ? top(a) > top(b) : leftOf(a, b); });
  for (auto line = focusRing.begin(); line != focusRing.end();) {
    const float lineBottom = nodes[*line].box.y;
    auto below = [&](int i) { return nodes[i].box.Centre().y < lineBottom; };
    // A line runs until a widget's centre lies below the bottom of the line's first widget. If the
    // first spans y 100 to 160, one spanning 90 to 150 has its centre at 120 and joins it; the
    // line is then ordered by x. Starting at line + 1 guarantees progress.
    auto end = std::find_if(line + 1, focusRing.end(), below);
    std::stable_sort(line, end, leftOf);
    line = end;
  }
}

void UiSystem::MoveFocus(int step) {
  CollectFocusRing();
  if (focusRing.empty()) {
    focused = nullptr;
    return;
  }
  const int count = static_cast<int>(focusRing.size());
  const int current = focused ? layout.IndexOf(focused.get()) : -1;
  const auto at = std::find(focusRing.begin(), focusRing.end(), current);
  int next = step > 0 ? 0 : count - 1;
  // Adding count keeps the remainder from going negative: from stop 0 of 4, a step of -1 gives 3.
  if (at != focusRing.end())
    next = (static_cast<int>(at - focusRing.begin()) + step + count) % count;
  else if (const int remembered = RememberedStop(); remembered >= 0)
    next = remembered;
  // Stored as an object, since node indexes change with each Build.
  focused = layout.Nodes()[focusRing[next]].object;

  std::erase_if(lastFocusInPanel, [](const auto& entry) { return !entry.second; });  // a reloaded scene's
  GameObject* panel = RingPanel();
  // Keeps one entry per panel, with a null panel standing for widgets outside any group.
  for (auto& [ringPanel, widget] : lastFocusInPanel)
    if (ringPanel.get() == panel) {
      widget = focused;
      return;
    }
  lastFocusInPanel.emplace_back(ObjectRef(panel), focused);
}

// Returns a position in focusRing, not a node index; -1 when nothing is remembered or the widget
// is not in the present ring.
int UiSystem::RememberedStop() const {
  GameObject* panel = RingPanel();
  for (const auto& [ringPanel, widget] : lastFocusInPanel) {
    if (ringPanel.get() != panel || !widget) continue;
    const auto at = std::find(focusRing.begin(), focusRing.end(), layout.IndexOf(widget.get()));
    return at == focusRing.end() ? -1 : static_cast<int>(at - focusRing.begin());
  }
  return -1;
}

// Needs a non-empty ring collected from the current layout; MoveFocus returns early when it is
// empty.
GameObject* UiSystem::RingPanel() const {
  const int panel = layout.Nodes()[focusRing.front()].panel;
  return panel < 0 ? nullptr : layout.Nodes()[panel].object;
}
