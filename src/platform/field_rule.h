// Rules a field's value must keep, with the words a log line gives when one is broken.
#pragma once

#include <cmath>

#include "platform/math_types.h"

template <class M>
struct FieldRule {
  bool (*holds)(const M& value);
  const char* text;  // what the value must be, e.g. "must be 0 or more"
};

inline constexpr FieldRule<float> FINITE_NUMBER{[](const float& v) { return std::isfinite(v); }, "not a finite number"};
inline constexpr FieldRule<float> POSITIVE_NUMBER{[](const float& v) { return v > 0 && std::isfinite(v); },
                                                  "must be a positive number"};
inline constexpr FieldRule<float> ZERO_OR_MORE{[](const float& v) { return v >= 0 && std::isfinite(v); },
                                               "must be 0 or more"};
inline constexpr FieldRule<Vector2> FINITE_VECTOR{
    [](const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }, "not a finite vector"};
inline constexpr FieldRule<Vector2> FINITE_POINT{FINITE_VECTOR.holds, "not a finite point"};
