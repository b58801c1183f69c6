// An SVG rasterised a band of rows at a time into one surface: a picture too dear for one frame's time for
// pictures is made over several frames, and shown only once it is whole.
#pragma once

#include <string>

#include <SDL2/SDL.h>

#include "platform/deadline.h"

class BandedRaster {
 public:
  // The first band is this many pixels (its rows as wide as the picture): the time it takes sizes the next
  // ones.
  static constexpr int FIRST_BAND_PIXELS = 32 * 1024;
  static constexpr int MIN_BAND_ROWS = 8;

  // `svg` is sized to width x height and has a view box (as SvgRaster::Part cuts them): each band is
  // rasterised from it cut down to the band's rows.
  BandedRaster(std::string svg, int width, int height);
  ~BandedRaster();
  BandedRaster(const BandedRaster&) = delete;
  BandedRaster& operator=(const BandedRaster&) = delete;

  // Rasterises bands, each sized to what is left of the time, until the picture is whole or the deadline has
  // passed (at least one band a call); true while rows are left.
  bool Advance(const Deadline& deadline);
  // The whole raster, the caller's to free, once Advance has said no rows are left; null when a band could
  // not be made.
  SDL_Surface* Take();
  int RowsDone() const { return rowsDone; }
  // No rows are left (or a band could not be made).
  bool Whole() const { return failed || rowsDone >= height; }

 private:
  int NextBandRows(const Deadline& deadline) const;
  bool AddBand(int rows);

  std::string svg;
  int width;
  int height;
  SDL_Surface* whole = nullptr;
  int rowsDone = 0;
  double secondsSpent = 0;  // on the rows done, to size the next band
  bool failed = false;
};
