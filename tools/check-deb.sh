#!/usr/bin/env bash
# Builds the .deb in build-deb/, installs it, launches the installed game headless as a user would, removes it.
# The build runs from a copy of the tree that is deleted before the launch, so the game can only use what the
# package installed. Needs root (or sudo) for apt-get. ZIBBIT_DEB_DIR overrides the folder.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${ZIBBIT_DEB_DIR:-$ROOT/build-deb}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

stage() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  "$@"
  echo "=== $name took $((SECONDS - start)) s"
}

fail() {
  echo "check-deb: $*" >&2
  exit 1
}

# Tracked and new files as they are now, with their times kept so the build folder only rebuilds what changed.
copy_tree() {
  rm -rf "$OUT/source"
  mkdir -p "$OUT/source"
  (cd "$ROOT" && git ls-files -co --exclude-standard -z |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$OUT/source" -xpf -
}

build_package() {
  cmake -S "$OUT/source" -B "$OUT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZIBBIT_BUILD_TESTS=OFF -DZIBBIT_BUILD_BENCH=OFF >"$OUT/configure.log" 2>&1 ||
    { cat "$OUT/configure.log"; fail "configure failed"; }
  cmake --build "$OUT/build" >"$OUT/build.log" 2>&1 || { tail -n 60 "$OUT/build.log"; fail "build failed"; }
  rm -f "$OUT"/zibbit_*.deb
  (cd "$OUT/build" && cpack -G DEB -B "$OUT/cpack" >"$OUT/cpack.log" 2>&1) ||
    { cat "$OUT/cpack.log"; fail "cpack failed"; }
  mv "$OUT"/cpack/zibbit_*.deb "$OUT/"
  # From here on nothing of the source tree may help the installed game find its files.
  rm -rf "$OUT/source"
}

package_file() {
  local debs=("$OUT"/zibbit_*.deb)
  [ -f "${debs[0]}" ] || fail "no package in $OUT"
  echo "${debs[0]}"
}

install_package() {
  $SUDO apt-get install -y -qq "$(package_file)" >"$OUT/install.log" 2>&1 || { cat "$OUT/install.log"; fail "apt-get install failed"; }
  installed=1
}

# The package that ships a library the loader resolves; the name may be a symlink only ldconfig made.
library_package() {
  local path
  path=$(ldconfig -p | awk -v lib="$1" '$1 == lib && /x86-64/ {print $NF; exit}')
  [ -n "$path" ] || return 0
  { dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null; } | head -n 1 | cut -d: -f1
}

check_contents() {
  local file
  for file in /usr/bin/zibbit /usr/share/zibbit/resources/scenes/game.json /usr/share/zibbit/resources/lang/ENG.xml \
    /usr/share/applications/zibbit.desktop /usr/share/metainfo/io.github.zibbit.Zibbit.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/zibbit.svg /usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/zibbit.png; do
    dpkg -S "$file" >/dev/null 2>&1 || fail "the package does not install $file"
  done
  # Every library the binary links must come from a package the .deb depends on.
  local depends lib owner
  depends=$(dpkg-deb -f "$(package_file)" Depends)
  for lib in $(objdump -p /usr/bin/zibbit | awk '/NEEDED/ {print $2}'); do
    owner=$(library_package "$lib")
    [[ ", $depends," == *", $owner,"* ]] || fail "/usr/bin/zibbit links $lib from ${owner:-no package}, which Depends does not name"
  done
  if command -v desktop-file-validate >/dev/null; then
    # Hints are advice: two main categories (Game and Education) are meant.
    local problems
    problems=$(desktop-file-validate /usr/share/applications/zibbit.desktop 2>&1 | grep -v ': hint: ' || true)
    [ -z "$problems" ] || fail "the installed desktop entry does not validate: $problems"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net /usr/share/metainfo/io.github.zibbit.Zibbit.metainfo.xml >/dev/null ||
      fail "the installed AppStream metadata does not validate"
  fi
}

# By name through PATH, from an empty folder, as the desktop entry starts it.
launch() {
  local scratch
  scratch=$(mktemp -d)
  [ "$(command -v zibbit)" = /usr/bin/zibbit ] || fail "zibbit on PATH is $(command -v zibbit), not /usr/bin/zibbit"
  local status=0
  (cd "$scratch" && env -u ZIBBIT_RESOURCES zibbit --headless --data-dir "$scratch/data" --frames 60 \
    --dump "$scratch/dump.json") || status=$?
  [ "$status" -eq 0 ] || fail "the installed game exited with $status (its log is above)"
  grep -Eq '"scene" *: *"Game"' "$scratch/dump.json" || fail "the dump's scene is not Game: $(head -c 300 "$scratch/dump.json")"
  rm -rf "$scratch"
}

# A first launch in a window (the dummy driver's) finds every picture of its first frames among the installed
# rasters, so it writes none to the user's cache.
first_window_launch() {
  local scratch kept
  scratch=$(mktemp -d)
  mkdir -p "$scratch/cache"
  (cd "$scratch" && env -u ZIBBIT_RESOURCES -u ZIBBIT_CACHE_DIR SDL_VIDEODRIVER=dummy XDG_CACHE_HOME="$scratch/cache" \
    zibbit --data-dir "$scratch/data" --frames 8 >"$scratch/out.txt" 2>&1) ||
    { cat "$scratch/out.txt"; fail "the installed game failed in a window"; }
  kept=$(find "$scratch/cache" -name '*.raster' 2>/dev/null | wc -l)
  [ "$kept" -eq 0 ] || fail "a first launch rasterised $kept pictures the package should have drawn ahead"
  rm -rf "$scratch"
}

remove_package() {
  $SUDO apt-get remove -y -qq zibbit >"$OUT/remove.log" 2>&1 || { cat "$OUT/remove.log"; fail "apt-get remove failed"; }
  installed=0
  [ ! -e /usr/bin/zibbit ] || fail "/usr/bin/zibbit is still there after the removal"
}

installed=0
trap '[ "$installed" -eq 0 ] || $SUDO apt-get remove -y -qq zibbit >/dev/null 2>&1 || true' EXIT

total=$SECONDS
mkdir -p "$OUT"
stage "copy the tree" copy_tree
stage "build the package" build_package
stage "install" install_package
stage "check the installed files" check_contents
stage "launch" launch
stage "first launch in a window" first_window_launch
stage "remove" remove_package
echo "check-deb: $(basename "$(package_file)") installs, runs and removes cleanly; took $((SECONDS - total)) s"
