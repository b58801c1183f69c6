// Scripts press buttons and move sliders by path; a press goes through the same hit-testing as a finger.
#include "platform/ui_system.h"

#include <vector>

#include "platform/engine.h"
#include "platform/ui_widgets.h"

namespace {
// Matches the whole path or a run of complete trailing segments: "Panel/Play" fits
// "Menu/Panel/Play", but "lay" does not, since the character before the suffix must be a slash.
// The strict size test keeps that index from wrapping below zero.
bool PathMatches(const std::string& full, const std::string& path) {
  if (full == path) return true;
  return full.size() > path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
         full[full.size() - path.size() - 1] == '/';
}

template <class T>
void CollectMatches(GameObject& object, const std::string& path, std::vector<T*>& out) {
  // Leaves out the whole subtree. Inactive objects are still collected, so CheckUsable can report
  // them as hidden instead of missing.
  if (object.IsBeingDestroyed()) return;
  if (T* widget = object.GetComponent<T>(); widget && PathMatches(object.Path(), path)) out.push_back(widget);
  for (GameObject* child : object.Children()) CollectMatches(*child, path, out);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

// Returns an empty string on success, else the reason; `found` is written only when exactly one
// widget matches. A hidden duplicate also makes the path ambiguous.
template <class T>
std::string UiSystem::FindUnique(const std::string& path, const char* kind, T*& found) const {
  std::vector<T*> matches;
  for (GameObject* root : engine.Roots()) CollectMatches(*root, path, matches);
  if (matches.empty()) return std::string("no ") + kind + " " + Quoted(path);
  if (matches.size() > 1) {
    std::string why = Quoted(path) + " is not unique:";
    for (size_t i = 0; i < matches.size(); ++i) why += (i ? ", " : " ") + matches[i]->gameObject->Path();
    return why;
  }
  found = matches.front();
  return "";
}

std::string UiSystem::CheckUsable(const std::string& path, const UiNode* node, bool usable) const {
  if (!node) return Quoted(path) + " is hidden (inactive, or not on an active canvas)";
  if (node->alpha <= VISIBLE_ALPHA) return Quoted(path) + " is hidden (its panel is transparent)";
  if (!usable) return Quoted(path) + " is not interactable";
  return "";
}

std::string UiSystem::CheckOnTop(const std::string& path, int index) const {
  const Vector2 centre = layout.Nodes()[index].box.Centre();
  if (!ScreenBox().Contains(centre)) return Quoted(path) + " is off screen";
  const int hit = layout.HitTest(centre);
  // The hit may be a picture inside the button, so the widget it leads to is compared, not the hit
  // itself.
  if (hit >= 0 && layout.ClickTarget(hit) == index) return "";
  if (hit < 0) return Quoted(path) + " takes no clicks (its panel blocks no raycasts)";
  return Quoted(path) + " is covered by " + layout.Nodes()[hit].object->Path();
}

template <class T>
std::string UiSystem::FindUsable(const std::string& path, const char* kind, bool (UiSystem::*usable)(const UiNode&) const,
                                 int& index) {
  T* widget = nullptr;
  if (std::string why = FindUnique(path, kind, widget); !why.empty()) return why;
  // The search walks the object tree, so the layout is built only once a widget is found. The
  // index handed back holds until the next Build.
  layout.Build(engine);
  index = layout.IndexOf(widget->gameObject);
  const UiNode* node = index < 0 ? nullptr : &layout.Nodes()[index];
  return CheckUsable(path, node, node && (this->*usable)(*node));
}

std::string UiSystem::Press(const std::string& path) {
  int index = -1;
  if (std::string why = FindUsable<Button>(path, "button", &UiSystem::CanPress, index); !why.empty()) return why;
  if (std::string why = CheckOnTop(path, index); !why.empty()) return why;
  const Vector2 centre = layout.Nodes()[index].box.Centre();
  // Only the down is queued here; BeginFrame queues the matching up at releaseAt. An empty result
  // therefore means the press was accepted, not that the button has already clicked.
  engine.GetInput().QueuePointerDown(centre.x, centre.y);
  releasePending = true;
  releaseAt = centre;
  return "";
}

std::string UiSystem::Slide(const std::string& path, float value) {
  int index = -1;
  if (std::string why = FindUsable<Slider>(path, "slider", &UiSystem::CanSlide, index); !why.empty()) return why;
  // Sets the value without a pointer, so CheckOnTop is not consulted and a covered slider can
  // still be moved.
  layout.Nodes()[index].slider->SetValue(value);
  return "";
}
