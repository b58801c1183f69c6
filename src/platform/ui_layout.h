// The UI's rectangles in screen pixels, recomputed from canvases and anchors, in draw order, with hit-testing.
#pragma once

#include <vector>

#include "platform/math_types.h"

class Button;
class Canvas;
class CanvasScaler;
class Engine;
class GameObject;
class Image;
class RawImage;
class Slider;
class Text;

// A rectangle in screen pixels with the origin at the BOTTOM left (the canvas's y-up space).
struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vector2 Centre() const { return {x + w / 2, y + h / 2}; }
};

// One active object of a UI tree with everything the UI reads from its ancestors already folded in.
struct UiNode {
  GameObject* object = nullptr;
  int parent = -1;          // node index; -1 for a canvas root
  int panel = -1;           // outermost node (self included) with an enabled CanvasGroup; -1 none
  UiBox box;
  Vector2 scale{1, 1};      // the localScales of the object and its ancestors below the canvas
  float canvasScale = 1;    // screen pixels per canvas unit
  float alpha = 1;          // product of the CanvasGroup alphas on the object and its ancestors
  bool interactable = true;    // every CanvasGroup on the way is interactable
  bool blocksRaycasts = true;  // every CanvasGroup on the way takes clicks
  bool hasRect = false;        // has its own RectTransform (UI text draws only then)
  Image* image = nullptr;
  RawImage* rawImage = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
};

// Screen pixels per canvas unit for a screen of width x height (no scaler: 1).
float CanvasScaleFactor(const CanvasScaler* scaler, float width, float height);

class UiLayout {
 public:
  // Lays out every active canvas. `squeezed` (may be null) is drawn scaled by `squeeze` about its pivot.
  // The node pointers are valid until the scene changes; rebuild before each use.
  void Build(const Engine& engine, const GameObject* squeezed = nullptr, float squeeze = 1);
  const std::vector<UiNode>& Nodes() const { return nodes; }
  int IndexOf(const GameObject* object) const;  // -1 when not laid out (inactive or not on a canvas)

  // The top-most raycast target under a point (pixels, origin bottom left); -1 when none.
  int HitTest(Vector2 pixel) const;
  // The node a click on `index` acts on: the nearest Button or Slider at or above it, else the node itself.
  int ClickTarget(int index) const;
  // ClickTarget(HitTest(pixel)), or -1.
  int ClickTargetAt(Vector2 pixel) const;

 private:
  struct CanvasEntry {
    int sortingOrder;
    int rootOrder;
    GameObject* root;
  };
  void AddCanvasRoot(GameObject& root, float width, float height);
  // Appends the node (placed already) and then its active children, depth first.
  void AddSubtree(UiNode node);
  void PlaceInParent(UiNode& node, const UiNode& parent) const;
  static bool ApplyGroup(UiNode& node);
  static bool IsRaycastTarget(const UiNode& node);

  std::vector<UiNode> nodes;
  std::vector<CanvasEntry> canvases;
  const GameObject* squeezed = nullptr;
  float squeeze = 1;
};
