// An SVG rasterised a band of rows at a time into one surface.
#include "platform/banded_raster.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/svg_raster.h"

BandedRaster::BandedRaster(std::string svgText, int width, int height)
    : svg(std::move(svgText)), width(std::max(1, width)), height(std::max(1, height)) {}

BandedRaster::~BandedRaster() { SDL_FreeSurface(whole); }

bool BandedRaster::Advance(const Deadline& deadline) {
  do {
    if (failed || rowsDone >= height) return false;
    const auto start = std::chrono::steady_clock::now();
    failed = !AddBand(NextBandRows(deadline));
    secondsSpent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  } while (!deadline.Passed());
  return !failed && rowsDone < height;
}

// As many rows as the time left takes at the rate of the rows done so far (each band also parses the
// picture).
int BandedRaster::NextBandRows(const Deadline& deadline) const {
  const int left = height - rowsDone;
  if (rowsDone == 0) return std::min(left, std::max(MIN_BAND_ROWS, FIRST_BAND_PIXELS / width));
  const double secondsPerRow = secondsSpent / rowsDone;
  const double fits = secondsPerRow > 0 ? deadline.SecondsLeft() / secondsPerRow : left;
  return std::min(left, std::max(MIN_BAND_ROWS, static_cast<int>(std::min<double>(fits, left))));
}

bool BandedRaster::AddBand(int rows) {
  const std::string band = SvgRaster::Part(svg, width, height, SDL_Rect{0, rowsDone, width, rows});
  SDL_Surface* made = band.empty() ? nullptr : SvgRaster::Surface(band, width, rows);
  // The whole takes the rasteriser's own format from the first band, so bands are copied row by row.
  if (made && !whole) whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, made->format->format);
  const bool fits = made && whole && made->w == width && made->h == rows &&
                    made->format->BytesPerPixel == 4 && made->format->format == whole->format->format;
  if (fits) {
    for (int y = 0; y < rows; ++y)
      std::memcpy(static_cast<Uint8*>(whole->pixels) + (rowsDone + y) * whole->pitch,
                  static_cast<const Uint8*>(made->pixels) + y * made->pitch, static_cast<size_t>(width) * 4);
    rowsDone += rows;
  }
  SDL_FreeSurface(made);
  return fits;
}

SDL_Surface* BandedRaster::Take() {
  if (failed || rowsDone < height) return nullptr;
  return std::exchange(whole, nullptr);
}
