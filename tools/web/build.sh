#!/usr/bin/env bash
# Builds the game for the browser: the libraries (tools/web/build-deps.sh, cached), then an emcmake build of the game
# into build-web/, then its icons and service worker (tools/web/make_app_files.py). The folder is a static site:
# serve it as it is (tools/web/serve.sh, or any web server; README.md says which headers it needs).
# usage: tools/web/build.sh [BUILD-DIR]
set -euo pipefail
source "$(dirname "$0")/common.sh"

BUILD=${1:-$ROOT/build-web}
FONT_PACKAGES=(fonts-sil-andika fonts-mplus fonts-nanum fonts-opendyslexic)
# rsvg-convert draws the app icons, pyftsubset cuts the fonts down, oggenc encodes the sounds.
TOOL_PACKAGES=(librsvg2-bin fonttools vorbis-tools)

configure() {
  mkdir -p "$BUILD"
  # A build folder configured against another prefix (an older recipe) keeps that prefix's library paths in its
  # cache: it is configured afresh, so it links the libraries just built and finds the ones they added.
  if [ -f "$BUILD/CMakeCache.txt" ] && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$WEB_PREFIX" "$BUILD/CMakeCache.txt"; then
    echo "build: $BUILD was configured for another library prefix; configuring it afresh"
    rm -f "$BUILD/CMakeCache.txt"
  fi
  EM_PKG_CONFIG_PATH="$WEB_PREFIX/lib/pkgconfig" emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DZIBBIT_WERROR=OFF -DZIBBIT_BUILD_TESTS=OFF -DZIBBIT_BUILD_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >"$BUILD/configure.log" 2>&1 ||
    { tail -30 "$BUILD/configure.log"; return 1; }
}

# What a player downloads before the first frame, as served and gzipped; the CJK fonts come later, and only if needed.
report_sizes() {
  local file total=0 zipped=0 size gz
  for file in index.html zibbit.js zibbit.wasm zibbit.data sw.js manifest.webmanifest; do
    size=$(stat -c %s "$BUILD/$file")
    gz=$(gzip -9 -c "$BUILD/$file" | wc -c)
    printf '    %-12s %9d bytes, %9d gzipped\n' "$file" "$size" "$gz"
    total=$((total + size))
    zipped=$((zipped + gz))
  done
  printf '    %-12s %9d bytes, %9d gzipped\n' "first load" "$total" "$zipped"
  for file in "$BUILD"/fonts-cjk/*; do
    printf '    %-12s %9d bytes, %9d gzipped (only for its language)\n' "$(basename "$file")" "$(stat -c %s "$file")" \
      "$(gzip -9 -c "$file" | wc -c)"
  done
}

stage "font and tool packages" apt_install_missing "${FONT_PACKAGES[@]}" "${TOOL_PACKAGES[@]}"
stage "libraries" bash "$WEB_TOOLS/build-deps.sh"
stage "configure" configure
stage "build" cmake --build "$BUILD"
stage "app files" python3 "$WEB_TOOLS/make_app_files.py" "$BUILD"
report_sizes
echo "build: serve $BUILD as a static site, e.g. tools/web/serve.sh $BUILD"
