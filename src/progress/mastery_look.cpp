#include "progress/mastery_look.h"

#include <cmath>
#include <cstdio>

#include "options/colour_safe_palette.h"

const MasteryLook& LookOf(MasteryState state) {
  static const MasteryLook MASTERED{ColourSafePalette::MASTERED, "✓", "MasteryMastered"};
  static const MasteryLook PRACTISING{ColourSafePalette::PRACTISING, "●", "MasteryPractising"};
  static const MasteryLook NOT_YET{ColourSafePalette::NOT_YET, "○", "MasteryNotYet"};
  static const MasteryLook NEVER_ASKED{ColourSafePalette::NEVER_ASKED, "·", "MasteryNeverAsked"};
  switch (state) {
    case MasteryState::MASTERED: return MASTERED;
    case MasteryState::PRACTISING: return PRACTISING;
    case MasteryState::NOT_YET: return NOT_YET;
    case MasteryState::NEVER_ASKED: break;
  }
  return NEVER_ASKED;
}

std::string HexColour(const Color& color) {
  auto byte = [](float c) { return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, c)) * 255)); };
  char text[8];
  snprintf(text, sizeof text, "#%02x%02x%02x", byte(color.r), byte(color.g), byte(color.b));
  return text;
}
