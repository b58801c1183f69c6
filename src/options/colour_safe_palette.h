// The colours that right, wrong and the burn take when the colour-safe option is on: chosen to stay apart
// for the common colour-vision deficiencies (blue against vermilion), and always backed by a tick, a cross
// or a pattern.
#pragma once

#include "platform/math_types.h"

namespace ColourSafePalette {
inline constexpr Color RIGHT{0.0f, 0.45f, 0.70f, 0.70f};   // blue
inline constexpr Color WRONG{0.84f, 0.37f, 0.0f, 0.70f};   // vermilion
inline constexpr const char* BURN_PATTERN = "burn_stripes";  // stripes over the burn tint
}  // namespace ColourSafePalette
