// The colours that right, wrong and the burn take when the colour-safe option is on: chosen to stay apart
// for the common colour-vision deficiencies (blue against vermilion), and always backed by a tick, a cross
// or a pattern.
#pragma once

#include "platform/math_types.h"

namespace ColourSafePalette {
inline constexpr Color RIGHT{0.0f, 0.45f, 0.70f, 0.70f};   // blue
inline constexpr Color WRONG{0.84f, 0.37f, 0.0f, 0.70f};   // vermilion
inline constexpr const char* BURN_PATTERN = "burn_stripes";  // stripes over the burn tint
// The mastery map's states, from known to not yet asked: dark blue, sky blue, orange and a pale grey, so they
// stay apart by lightness as well as by hue; each also has its symbol.
inline constexpr Color MASTERED{0.0f, 0.45f, 0.70f, 1.0f};
inline constexpr Color PRACTISING{0.55f, 0.80f, 0.95f, 1.0f};
inline constexpr Color NOT_YET{0.90f, 0.62f, 0.0f, 1.0f};
inline constexpr Color NEVER_ASKED{0.92f, 0.93f, 0.95f, 1.0f};
}  // namespace ColourSafePalette
