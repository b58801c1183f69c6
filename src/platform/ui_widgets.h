// The UI's components: canvas and scaler, anchored rectangles, widget groups, images, buttons, sliders.
// An object's localPosition under a canvas is its anchored position in canvas pixels.
#pragma once

#include "platform/component.h"

// Lays the canvas out at the reference resolution, scaled to the screen by width, height or between.
class CanvasScaler : public Component {
 public:
  static void Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("keepReferenceHeight", &CanvasScaler::keepReferenceHeight);
  }
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;  // 0: scale by the screen's width, 1: by its height
  // Never scale so far that the canvas is shorter than the reference: a screen wider than the reference (a
  // tablet, a landscape window) then gets a wider canvas instead of a shorter one, so no layout is squeezed.
  bool keepReferenceHeight = false;
};

// The root of a UI tree, drawn over the world.
class Canvas : public Component {
 public:
  static void Reflect(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }
  int sortingOrder = 0;
};

class RectTransform : public Component {
 public:
  static void Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }
  Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};  // canvas pixels added to the anchors' span
};

// A panel's group: its alpha, whether its widgets take clicks, and whether it blocks clicks to what is below.
class CanvasGroup : public Component {
 public:
  static void Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Image : public Component {
 public:
  static void Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget);
  }
  Sprite sprite;  // empty: a plain rectangle of the colour
  Color color;
  bool preserveAspect = false;
  bool raycastTarget = true;  // takes clicks and covers what is below
};

// A plain coloured (optionally textured) rectangle; the red burn tint is one.
class RawImage : public Component {
 public:
  static void Reflect(TypeBuilder<RawImage>& t) {
    t.Field("texture", &RawImage::texture).Field("color", &RawImage::color).Field("raycastTarget", &RawImage::raycastTarget);
  }
  Sprite texture;
  Color color;
  bool raycastTarget = false;
};

// Calls `method` on the first component of `target` that has it; an Int method gets `argument`,
// a String method `textArgument`.
class Button : public Component {
 public:
  static void Reflect(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("target", &Button::target)
        .Field("method", &Button::method)
        .Field("argument", &Button::argument)
        .Field("textArgument", &Button::textArgument);
  }
  // Runs the binding; returns false (logged) when it names nothing callable.
  bool Click();

  bool interactable = true;
  ObjectRef target;
  std::string method;
  int argument = 0;
  std::string textArgument;
};

class Slider : public Component {
 public:
  static void Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("interactable", &Slider::interactable)
        .Field("target", &Slider::target)
        .Field("method", &Slider::method)
        .Field("fill", &Slider::fill)
        .Field("fillColor", &Slider::fillColor)
        .Field("fillHeight", &Slider::fillHeight)
        .Field("handle", &Slider::handle)
        .Field("handleColor", &Slider::handleColor)
        .Field("handleSize", &Slider::handleSize);
  }
  float Value() const { return value; }
  // Where the value lies between the ends, 0..1 (0 when the range is empty).
  float Fraction() const;
  // Clamps to the range (and rounds with whole numbers); runs the change handler when the value changes.
  void SetValue(float newValue);
  // The value at a fraction 0..1 of the track.
  float ValueAt(float fraction) const;
  // How far one arrow key moves it: 1 with whole numbers, else a tenth of the range.
  float KeyStep() const { return wholeNumbers ? 1 : (maxValue - minValue) / 10; }

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  bool interactable = true;
  ObjectRef target;
  std::string method;  // the change handler, a method without argument

  // Drawn over the slider's own pictures and its children's, along its rectangle: the fill from the left end
  // to the value, then the handle centred on the value. A clear colour leaves a part out; an empty sprite is
  // a plain rectangle.
  Sprite fill;
  Color fillColor{1, 1, 1, 0};
  float fillHeight = 0;  // canvas units, centred on the rectangle; 0 = its whole height
  Sprite handle;
  Color handleColor{1, 1, 1, 0};
  Vector2 handleSize{0, 0};  // canvas units
};
