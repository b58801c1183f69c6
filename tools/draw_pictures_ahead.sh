#!/usr/bin/env sh
# Draws the first menu frames of the default window once, at build time, keeping every picture's raster in
# OUT: installed, that folder is the read-only cache level that spares even the first launch the SVG work.
# usage: tools/draw_pictures_ahead.sh GAME RESOURCES OUT
# A failure only costs the installed game that head start, so it is reported and the build goes on.
set -u
game=$1 resources=$2 out=$3
scratch=$(mktemp -d)
rm -rf "$out"
mkdir -p "$out"
# The dummy video driver: a window with the software renderer, as on a machine without a GPU, and no display.
if ! env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software ALSOFT_DRIVERS=null LANG=C.UTF-8 LANGUAGE= \
  ZIBBIT_CACHE_DIR="$out" ZIBBIT_RESOURCES="$resources" \
  "$game" --data-dir "$scratch" --frames 8 >"$scratch/out.txt" 2>&1; then
  cat "$scratch/out.txt" >&2
  echo "draw_pictures_ahead: the game failed; the package keeps no pictures ahead" >&2
fi
rm -rf "$scratch"
touch "$out/.drawn"
