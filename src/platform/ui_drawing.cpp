// Draws the canvases over the world: images, labels, slider fills and handles, the squeeze of a pressed button
// and the keyboard focus.
#include "platform/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/sprite_cache.h"
#include "platform/text_renderer.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"

namespace {
constexpr float HIDDEN_ALPHA = 0.002f;  // below one step of an 8-bit channel
// Deep blue: it stands out from the sky and the white cards, and is never taken for the gold frame of the
// chosen mode.
const Color FOCUS_COLOR{0.26f, 0.38f, 0.93f, 1};
constexpr float FOCUS_WIDTH = 12;  // canvas units
constexpr float FOCUS_MARGIN = 6;  // canvas units outside the button

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// The picture's width over height as the renderer holds it; 0 when unknown.
float PictureAspect(Renderer& renderer, const Sprite& sprite, const ScreenRect& rect) {
  SDL_Texture* texture = renderer.Sprites().Get(sprite, rect.w, rect.h);
  int w = 0, h = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || h <= 0) return 0;
  return static_cast<float>(w) / static_cast<float>(h);
}

// The largest rectangle of that aspect inside `rect`, centred.
ScreenRect FitInside(const ScreenRect& rect, float aspect) {
  if (aspect <= 0 || rect.h <= 0) return rect;
  float w = rect.w, h = rect.w / aspect;
  if (h > rect.h) {
    h = rect.h;
    w = h * aspect;
  }
  return {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
}

void DrawPicture(Renderer& renderer, const Sprite& sprite, const ScreenRect& rect, Color color, bool preserveAspect) {
  if (color.a <= HIDDEN_ALPHA || rect.w <= 0 || rect.h <= 0) return;
  if (sprite.Empty()) {
    renderer.FillRect(rect, color);
    return;
  }
  const ScreenRect dst = preserveAspect ? FitInside(rect, PictureAspect(renderer, sprite, rect)) : rect;
  renderer.DrawSprite(sprite, dst, color);
}

// fontSize is in canvas units; the canvas scale and any scaled parent shrink it with the panel.
TextStyle LabelStyle(const Text& text, const UiNode& node) {
  const float pixels = node.canvasScale * node.scale.y;
  TextStyle style;
  style.size = text.fontSize * pixels;
  style.minSize = text.minFontSize * pixels;
  style.color = Faded(text.color, node.alpha);
  style.alignment = text.alignment;
  style.bold = text.bold;
  style.bestFit = text.bestFit;
  style.outlineColor = Faded(text.outlineColor, node.alpha);
  style.outlineWidth = text.outlineWidth * pixels;
  return style;
}

void DrawLabel(Renderer& renderer, const Text& text, const UiNode& node, const ScreenRect& rect) {
  const TextStyle style = LabelStyle(text, node);
  if (text.text.empty() || style.color.a <= HIDDEN_ALPHA) return;
  renderer.DrawText(text.text, style, rect);
}

void DrawNode(Renderer& renderer, const UiNode& node, const ScreenRect& rect) {
  if (node.hasRect && renderer.RecordsGeometry())
    renderer.NoteBox(node.object->GetComponent<RectTransform>(), rect);
  if (node.alpha <= HIDDEN_ALPHA) return;
  if (const Image* image = node.image; image && image->enabled) {
    renderer.BeginItem(image);
    DrawPicture(renderer, image->sprite, rect, Faded(image->color, node.alpha), image->preserveAspect);
  }
  if (const RawImage* raw = node.rawImage; raw && raw->enabled) {
    renderer.BeginItem(raw);
    DrawPicture(renderer, raw->texture, rect, Faded(raw->color, node.alpha), false);
  }
  if (const Text* text = node.text; text && text->enabled && node.hasRect) {
    renderer.BeginItem(text);
    DrawLabel(renderer, *text, node, rect);
  }
}

// The slider's fill up to its value (clipped, so the picture's rounded ends keep their shape) and its handle.
void DrawSliderParts(Renderer& renderer, const UiNode& node, const ScreenRect& rect) {
  const Slider& slider = *node.slider;
  if (node.alpha <= HIDDEN_ALPHA) return;
  renderer.BeginItem(&slider);
  const float valueX = rect.x + rect.w * slider.Fraction();
  const float centreY = rect.y + rect.h / 2;
  const float fillHeight = slider.fillHeight > 0 ? slider.fillHeight * node.canvasScale * node.scale.y : rect.h;
  if (valueX > rect.x) {
    renderer.SetClip({rect.x, centreY - fillHeight / 2, valueX - rect.x, fillHeight});
    DrawPicture(renderer, slider.fill, {rect.x, centreY - fillHeight / 2, rect.w, fillHeight},
                Faded(slider.fillColor, node.alpha), false);
    renderer.SetClip({});
  }
  const float w = slider.handleSize.x * node.canvasScale * node.scale.x;
  const float h = slider.handleSize.y * node.canvasScale * node.scale.y;
  DrawPicture(renderer, slider.handle, {valueX - w / 2, centreY - h / 2, w, h}, Faded(slider.handleColor, node.alpha),
              false);
}

// A frame of four bars just outside `rect`.
void DrawOutline(Renderer& renderer, const ScreenRect& rect, float width, float margin, Color color) {
  const ScreenRect outer{rect.x - margin - width, rect.y - margin - width, rect.w + 2 * (margin + width),
                         rect.h + 2 * (margin + width)};
  renderer.FillRect({outer.x, outer.y, outer.w, width}, color);
  renderer.FillRect({outer.x, outer.y + outer.h - width, outer.w, width}, color);
  renderer.FillRect({outer.x, outer.y + width, width, outer.h - 2 * width}, color);
  renderer.FillRect({outer.x + outer.w - width, outer.y + width, width, outer.h - 2 * width}, color);
}
}  // namespace

void UiSystem::Draw(Renderer& renderer) {
  const bool squeezing = pressed && engine.Time().unscaledTime - pressedAt < PRESS_TIME;
  layout.Build(engine, squeezing ? pressed->gameObject : nullptr, PRESS_SCALE);
  const std::vector<UiNode>& nodes = layout.Nodes();
  // Sliders whose subtree is still being drawn; in depth-first order the first node after a subtree has a
  // parent before the subtree's root.
  std::vector<int> openSliders;
  auto closeSlidersBefore = [&](int parent) {
    while (!openSliders.empty() && parent < openSliders.back()) {
      const UiNode& slider = nodes[openSliders.back()];
      DrawSliderParts(renderer, slider, ToScreen(slider.box));
      openSliders.pop_back();
    }
  };
  for (size_t i = 0; i < nodes.size(); ++i) {
    closeSlidersBefore(nodes[i].parent);
    DrawNode(renderer, nodes[i], ToScreen(nodes[i].box));
    if (nodes[i].slider && nodes[i].slider->enabled && nodes[i].hasRect) openSliders.push_back(static_cast<int>(i));
  }
  closeSlidersBefore(-1);
  if (!focused) return;
  const int index = layout.IndexOf(focused.get());
  if (index < 0 || layout.Nodes()[index].alpha <= VISIBLE_ALPHA) return;
  const UiNode& node = layout.Nodes()[index];
  // The focus frame is the widget's own: its button's, or its slider's.
  renderer.BeginItem(node.button ? static_cast<const Component*>(node.button) : node.slider);
  DrawOutline(renderer, ToScreen(node.box), std::max(2.0f, FOCUS_WIDTH * node.canvasScale),
              FOCUS_MARGIN * node.canvasScale, FOCUS_COLOR);
}

const UiNode* UiSystem::ShownLabel(const GameObject& object) {
  layout.Build(engine);
  const int index = layout.IndexOf(&object);
  if (!engine.GetSubsystem<Renderer>() || index < 0) return nullptr;
  const UiNode& node = layout.Nodes()[index];
  if (!node.text || !node.text->enabled || !node.hasRect || node.text->text.empty()) return nullptr;
  return &node;
}

bool UiSystem::LabelFitOf(const GameObject& object, LabelFit& out) {
  const UiNode* node = ShownLabel(object);
  if (!node) return false;
  TextRenderer& texts = engine.GetSubsystem<Renderer>()->Texts();
  const TextStyle style = LabelStyle(*node->text, *node);
  const ScreenRect box = ToScreen(node->box);
  out.size = texts.FittedSize(node->text->text, style, box);
  out.fitsWhole = texts.FitsWhole(node->text->text, style, box);
  return true;
}

bool UiSystem::LabelBoundsOf(const GameObject& object, ScreenRect& out) {
  const UiNode* node = ShownLabel(object);
  if (!node) return false;
  out = engine.GetSubsystem<Renderer>()->Texts().Bounds(node->text->text, LabelStyle(*node->text, *node),
                                                         ToScreen(node->box));
  return !out.Empty();
}

std::vector<std::string> UiSystem::LabelLines(const GameObject& object) {
  Renderer* renderer = engine.GetSubsystem<Renderer>();
  layout.Build(engine);
  const int index = layout.IndexOf(&object);
  if (!renderer || index < 0) return {};
  const UiNode& node = layout.Nodes()[index];
  if (!node.text || !node.hasRect) return {};
  return renderer->Texts().Lines(node.text->text, LabelStyle(*node.text, node), ToScreen(node.box));
}
