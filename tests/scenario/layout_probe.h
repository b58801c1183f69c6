// Plays the real game headless with the built-in player and reads the dump's screen geometry as it goes: how
// much of each open question's label is hidden by what is drawn after it, and whether the typed number ever
// is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_rect.h"
#include "run/game_types.h"

namespace layout_probe {

// A label at most this share covered still reads.
constexpr float READABLE_COVER = 0.10f;

struct ProbeRun {
  GameMode mode = GameMode::CLASSIC;
  int width = 540;
  int height = 960;
  uint64_t seed = 1;
  double seconds = 60;  // real (unscaled) seconds of play, menus included
  int sampleEvery = 6;  // frames between two looks at the geometry
  float accuracy = 0.8f;
};

// What a run saw. A sighting is one label, drawn, in one sample taken while the game runs (no pause, no
// continue offer: their dialogs are meant to hide the game).
struct Figures {
  int questionSightings = 0;
  int readableSightings = 0;  // at most READABLE_COVER covered
  float worstQuestionCover = 0;
  std::string worstQuestionCoveredBy;  // the paths in front of the worst sighting
  int typedSightings = 0;              // the classic answer label with a number in it
  int typedCovered = 0;                // any part of it covered

  double ReadableShare() const;
  void Add(const Figures& other);
};

Figures Probe(const ProbeRun& run);

// The share of `label`'s area that the union of `covers` hides (overlapping covers count once).
float CoveredShare(const ScreenRect& label, const std::vector<ScreenRect>& covers);

// One line of figures, for a table the lead can read.
std::string Describe(const std::string& name, const Figures& figures);

}  // namespace layout_probe
