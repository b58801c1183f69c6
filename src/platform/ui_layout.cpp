// Anchored layout: each rectangle is placed in its parent's, canvas units scaled to pixels by the canvas scaler.
#include "platform/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"

float CanvasScaleFactor(const CanvasScaler* scaler, float width, float height) {
  if (!scaler || !scaler->enabled) return 1;
  const Vector2 reference = scaler->referenceResolution;
  // Written as a negated "all positive" so that a NaN, which fails every comparison, also ends up
  // here.
  if (!(reference.x > 0 && reference.y > 0 && width > 0 && height > 0)) {
    static bool warned = false;
    if (!warned)
      LOG_WARNING(LogCategory::Ui, "canvas scaler of %s: reference resolution %gx%g cannot scale a %gx%g screen; using 1",
                  scaler->gameObject->Path().c_str(), reference.x, reference.y, width, height);
    warned = true;
    return 1;
  }
  const float match = std::isfinite(scaler->matchWidthOrHeight) ? Clamp01(scaler->matchWidthOrHeight) : 0;
  // Blends the two ratios as logarithms, so that doubling and halving cancel out. With a width
  // ratio of 2, a height ratio of 0.5 and a match of 0.5, the logs 1 and -1 meet at 0 and the
  // scale is 1; a plain average would give 1.25.
  const float scale = std::exp2(Lerp(std::log2(width / reference.x), std::log2(height / reference.y), match));
  // The cap keeps the canvas at least reference.y units tall, however wide the screen is.
  return scaler->keepReferenceHeight ? std::min(scale, height / reference.y) : scale;
}

namespace {
// Treats a disabled component like an absent one, so callers need only a null test.
template <class T>
T* Enabled(const GameObject& object) {
  T* c = object.GetComponent<T>();
  return c && c->enabled ? c : nullptr;
}

// Anchors and positions from a scene file may be anything; a NaN would poison every rectangle below.
float Finite(float v) { return std::isfinite(v) ? v : 0; }
}  // namespace

void UiLayout::Build(const Engine& engine, const GameObject* squeezedObject, float squeezeScale) {
  // Invalidates every node reference and index taken from an earlier Build.
  nodes.clear();
  canvases.clear();
  squeezed = squeezedObject;
  squeeze = squeezeScale;
  int order = 0;
  for (GameObject* root : engine.Roots()) {
    const Canvas* canvas = Enabled<Canvas>(*root);
    if (canvas && root->ActiveInHierarchy() && !root->IsBeingDestroyed())
      canvases.push_back({canvas->sortingOrder, order, root});
    ++order;
  }
  // Ascending, so a higher sortingOrder is laid out later, drawn on top and hit first. std::sort
  // does not keep equal elements in place; rootOrder settles ties the same way each time.
  std::sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.rootOrder < b.rootOrder;
  });
  const auto width = static_cast<float>(engine.ScreenWidth());
  const auto height = static_cast<float>(engine.ScreenHeight());
  for (const CanvasEntry& entry : canvases) AddCanvasRoot(*entry.root, width, height);
}

// The root fills the screen whatever its own RectTransform or localScale says; only its children
// are placed by anchors.
void UiLayout::AddCanvasRoot(GameObject& root, float width, float height) {
  UiNode node;
  node.object = &root;
  node.box = {0, 0, width, height};
  node.canvasScale = CanvasScaleFactor(Enabled<CanvasScaler>(root), width, height);
  node.hasRect = true;
  AddSubtree(node);
}

void UiLayout::AddSubtree(UiNode node) {
  // Must come before the push and the loop, because children inherit the folded alpha and flags
  // from the stored node.
  const bool ownGroup = ApplyGroup(node);
  nodes.push_back(node);
  // Kept as an index, not a reference: the recursive calls grow the vector and may move its
  // elements.
  const int index = static_cast<int>(nodes.size()) - 1;
  // A group inside a panel (a switch that fades) stays part of that panel.
  if (ownGroup && nodes[index].panel < 0) nodes[index].panel = index;
  for (GameObject* child : node.object->Children()) {
    if (!child->ActiveInHierarchy() || child->IsBeingDestroyed()) continue;
    UiNode childNode;
    childNode.object = child;
    childNode.parent = index;
    PlaceInParent(childNode, nodes[index]);
    AddSubtree(childNode);
  }
}

void UiLayout::PlaceInParent(UiNode& node, const UiNode& parent) const {
  node.canvasScale = parent.canvasScale;
  node.alpha = parent.alpha;
  node.interactable = parent.interactable;
  node.blocksRaycasts = parent.blocksRaycasts;
  node.panel = parent.panel;
  const RectTransform* rect = Enabled<RectTransform>(*node.object);
  node.hasRect = rect != nullptr;
  // Without a RectTransform the object passes its parent's box and scale on unchanged, so its
  // children are anchored as if they sat directly in that parent.
  if (!rect) {
    node.box = parent.box;
    node.scale = parent.scale;
    return;
  }
  const Vector3& local = node.object->localPosition;
  Vector2 own{std::fabs(Finite(node.object->localScale.x)), std::fabs(Finite(node.object->localScale.y))};
  // The squeeze joins the object's own scale, so it reaches the descendants through node.scale.
  if (node.object == squeezed) own = {own.x * squeeze, own.y * squeeze};
  // Canvas units of this object's parent space, in pixels.
  const float unitX = node.canvasScale * parent.scale.x;
  const float unitY = node.canvasScale * parent.scale.y;
  const UiBox& p = parent.box;
  const float minX = p.x + p.w * Finite(rect->anchorMin.x), maxX = p.x + p.w * Finite(rect->anchorMax.x);
  const float minY = p.y + p.h * Finite(rect->anchorMin.y), maxY = p.y + p.h * Finite(rect->anchorMax.y);
  const Vector2 pivot{Finite(rect->pivot.x), Finite(rect->pivot.y)};
  const float pivotX = Lerp(minX, maxX, pivot.x) + Finite(local.x) * unitX;
  const float pivotY = Lerp(minY, maxY, pivot.y) + Finite(local.y) * unitY;
  // sizeDelta is added to the span between the anchors, and the box is then laid around the pivot.
  // In a parent at x 0, 1000 wide, with both anchors and the pivot at 0.5, local x 100, sizeDelta
  // 200 and a unit of 2, the pivot is at 700, w is 400 and x is 500. An own scale of 0.5 gives w
  // 200 and x 600, so the pivot stays put.
  const float w = std::max(0.0f, (maxX - minX + Finite(rect->sizeDelta.x) * unitX) * own.x);
  const float h = std::max(0.0f, (maxY - minY + Finite(rect->sizeDelta.y) * unitY) * own.y);
  node.box = {pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
  node.scale = {parent.scale.x * own.x, parent.scale.y * own.y};
}

// Folds the object's own group into what it inherited and finds its widgets; true when it has a group.
bool UiLayout::ApplyGroup(UiNode& node) {
  const GameObject& object = *node.object;
  // Widgets are recorded even when disabled; whoever reads the node checks `enabled`.
  node.image = object.GetComponent<Image>();
  node.rawImage = object.GetComponent<RawImage>();
  node.text = object.GetComponent<Text>();
  node.button = object.GetComponent<Button>();
  node.slider = object.GetComponent<Slider>();
  const CanvasGroup* group = Enabled<CanvasGroup>(object);
  if (!group) return false;
  node.alpha *= std::isfinite(group->alpha) ? Clamp01(group->alpha) : 1;
  // A group can only switch these off: an interactable group inside a blocked one stays blocked.
  node.interactable = node.interactable && group->interactable;
  node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
  return true;
}

int UiLayout::IndexOf(const GameObject* object) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].object == object) return static_cast<int>(i);
  return -1;
}

bool UiLayout::IsRaycastTarget(const UiNode& node) {
  // Buttons and sliders count even when disabled, so they still shield what lies behind them. Text
  // is never a target by itself.
  if (node.button || node.slider) return true;
  if (node.image && node.image->enabled && node.image->raycastTarget) return true;
  return node.rawImage && node.rawImage->enabled && node.rawImage->raycastTarget;
}

int UiLayout::HitTest(Vector2 pixel) const {
  // Nodes are in draw order, so the first match from the back is the top-most. Alpha plays no
  // part: a transparent target takes the hit unless a group clears blocksRaycasts.
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    const UiNode& node = nodes[i];
    if (node.blocksRaycasts && IsRaycastTarget(node) && node.box.Contains(pixel)) return i;
  }
  return -1;
}

int UiLayout::ClickTarget(int index) const {
  // Parents come before their children in the list, so the climb always ends at a root's -1.
  for (int i = index; i >= 0; i = nodes[i].parent)
    if (nodes[i].button || nodes[i].slider) return i;
  return index;
}

int UiLayout::ClickTargetAt(Vector2 pixel) const {
  const int hit = HitTest(pixel);
  return hit < 0 ? -1 : ClickTarget(hit);
}
