// Widget behaviour that does not depend on drawing: button bindings and slider values.
#include "platform/ui_widgets.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace {
// The first component on `object` that has `method`.
Component* FindHandler(GameObject* object, const std::string& method) {
  if (!object) return nullptr;
  // Components are tried in their order on the object, so when two have the method only the
  // earlier one is called.
  for (auto& c : object->Components())
    if (c->typeInfo && c->typeInfo->FindMethod(method)) return c.get();
  return nullptr;
}
}  // namespace

bool Button::Click() {
  Component* handler = FindHandler(target.get(), method);
  if (!handler) {
    LOG_ERROR(LogCategory::Ui, "button %s: nothing to call for \"%s\"", gameObject->Path().c_str(), method.c_str());
    return false;
  }
  return Engine::CallMethod(*handler, method, argument, textArgument);
}

float Slider::Fraction() const {
  const float span = maxValue - minValue;
  // A range of 10 to 20 with value 12.5 gives 2.5 / 10 = 0.25.
  return span > 0 && std::isfinite(value) ? Clamp01((value - minValue) / span) : 0;
}

float Slider::ValueAt(float fraction) const { return minValue + (maxValue - minValue) * Clamp01(fraction); }

void Slider::SetValue(float newValue) {
  // NaN would slip through both comparisons below and, never equal to itself, count as a change
  // each time.
  if (!std::isfinite(newValue)) return;
  float v = newValue < minValue ? minValue : (newValue > maxValue ? maxValue : newValue);
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding: with whole numbers, dragging from 2.2 to 2.4 stays at 2 and calls
  // nothing.
  if (v == value) return;
  // Stored before the call, since the handler gets no argument and must read the new value itself.
  value = v;
  if (method.empty()) return;
  if (Component* handler = FindHandler(target.get(), method)) Engine::CallMethod(*handler, method);
}
