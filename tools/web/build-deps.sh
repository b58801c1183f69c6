#!/usr/bin/env bash
# Builds, for the browser, the libraries the game links, from Debian source packages with Debian's emscripten,
# into a prefix outside the clone (tools/web/common.sh says where); a prefix already built is reused as it is.
# usage: tools/web/build-deps.sh        (ZIBBIT_WEB_CACHE or ZIBBIT_WEB_PREFIX move it; prints the prefix last)
set -euo pipefail
source "$(dirname "$0")/common.sh"

# Source packages, each unpacked with Debian's patches applied.
SOURCES=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image box2d pugixml libogg libvorbis sqlite3)
# emscripten itself, the tools that fetch and unpack sources, the header-only JSON library whose headers we copy, and
# tclsh, which writes SQLite's amalgamation.
HOST_PACKAGES=(emscripten cmake ninja-build pkgconf dpkg-dev nlohmann-json3-dev tcl)
JOBS=${ZIBBIT_WEB_JOBS:-$(nproc)}  # for each library; three chains of them build at once

if [ -f "$WEB_PREFIX/.complete" ]; then
  echo "build-deps: warm, reusing $WEB_PREFIX"
  echo "$WEB_PREFIX"
  exit 0
fi

APT_DIR=$WEB_WORK/apt
SRC_DIR=$WEB_WORK/src
BUILD_DIR=$WEB_WORK/build
LOG_DIR=$WEB_WORK/logs
# The prefix is built in place (pkg-config and CMake files record its path); only the last step marks it complete,
# so a broken run is never taken for a warm one.
export EM_PKG_CONFIG_PATH=$WEB_PREFIX/lib/pkgconfig  # what emcmake and emconfigure hand to pkg-config

# apt with a configuration of our own: only deb-src lines, its own lists and cache; the machine's stays untouched.
# The security suite is left out: its source pool is not served here, and the point releases carry its fixes.
private_apt() {
  apt-get -o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State="$APT_DIR/state" -o Dir::Cache="$APT_DIR/cache" -o Debug::NoLocking=true "$@"
}

fetch_sources() {
  local codename mirror keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mirror=${ZIBBIT_DEBIAN_MIRROR:-http://deb.debian.org/debian}
  rm -rf "$APT_DIR" "$SRC_DIR"
  mkdir -p "$APT_DIR/state/lists/partial" "$APT_DIR/cache/archives/partial" "$SRC_DIR"
  cat >"$APT_DIR/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror $codename main
deb-src [signed-by=$keyring] $mirror $codename-updates main
EOF
  private_apt update -qq >"$LOG_DIR/apt-update.log" 2>&1 || { tail -20 "$LOG_DIR/apt-update.log"; return 1; }
  (cd "$SRC_DIR" && private_apt source -qq "${SOURCES[@]}" >"$LOG_DIR/sources.log" 2>&1) ||
    { tail -20 "$LOG_DIR/sources.log"; return 1; }
  (cd "$SRC_DIR" && ls -1 ./*.dsc | sed 's|^\./||; s|\.dsc$||') >"$LOG_DIR/versions.txt"
  cat "$LOG_DIR/versions.txt"
}

# The unpacked tree of a source package ("libsdl2" -> .../libsdl2-2.26.5+dfsg).
source_tree() {
  local dir
  dir=$(find "$SRC_DIR" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)
  [ -n "$dir" ] || { echo "build-deps: no unpacked source for $1" >&2; return 1; }
  echo "$dir"
}

# logged NAME COMMAND...: one library's build, its output in a log that is shown only when it fails; prints its time.
logged() {
  local name=$1 log=$LOG_DIR/$1.log start=$EPOCHREALTIME
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "build-deps: $name failed; the end of $log:" >&2
    tail -30 "$log" >&2
    return 1
  fi
  awk -v n="$name" -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "    %s built in %.1f s\n", n, b - a }'
}

# cmake_library NAME SOURCE-PACKAGE [CMAKE ARGS...]: configures, builds and installs one static, optimised library
# into the prefix.
cmake_library() {
  local name=$1 tree
  tree=$(source_tree "$2")
  shift 2
  logged "$name" cmake_steps "$tree" "$BUILD_DIR/$name" "$@"
}
cmake_steps() {
  local tree=$1 build=$2
  shift 2
  emcmake cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" "$@" &&
    cmake --build "$build" -j "$JOBS" && cmake --install "$build"
}

# configure_library NAME SOURCE-PACKAGE [CONFIGURE ARGS...]: the same for a library built by its configure script,
# in a copy of its tree since such builds write into it.
configure_library() {
  local name=$1 tree
  tree=$(source_tree "$2")
  shift 2
  rm -rf "$BUILD_DIR/$name"
  cp -a "$tree" "$BUILD_DIR/$name"  # timestamps kept, or make would try to regenerate the build files
  logged "$name" configure_steps "$BUILD_DIR/$name" "$@"
}
configure_steps() {
  local build=$1
  shift
  (cd "$build" && emconfigure ./configure --prefix="$WEB_PREFIX" "$@" && emmake make -j "$JOBS" &&
    emmake make install)
}

build_image_chain() {
  # Its CMake file wants a Windows resource that Debian's tarball leaves out; its own configure does not.
  configure_library zlib zlib --static
  cmake_library libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON
  # No HarfBuzz: SDL2_ttf lays out without shaping, which Latin, Cyrillic, kana, kanji and Hangul do not need.
  cmake_library freetype freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON
}

build_sdl() {
  cmake_library sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_small_libraries() {
  cmake_library box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  cmake_library pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF
  # CMake's type-size checks read nonsense from emscripten's output here; their configure scripts do not.
  configure_library libogg libogg --disable-shared --enable-static
  configure_library libvorbis libvorbis --disable-shared --enable-static \
    --disable-docs --disable-examples --disable-oggtest --with-ogg="$WEB_PREFIX"
  build_sqlite
}

# SQLite as its amalgamation: Debian's source is the full tree, whose host build writes sqlite3.c (with tclsh); that one
# file is then compiled for the browser, small rather than fast, since it comes with every first visit. The page has
# one thread and no extensions. WAL stays on: the page is the file's only user, and emscripten's in-memory files
# give SQLite the mapped memory its index wants, so a reload (the page killed mid-run, the -wal file copied to
# IndexedDB beside the file) finds every committed answer.
SQLITE_FLAGS=(-Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0)
build_sqlite() {
  local tree
  tree=$(source_tree sqlite3)
  rm -rf "$BUILD_DIR/sqlite"
  cp -a "$tree" "$BUILD_DIR/sqlite"
  logged sqlite sqlite_steps "$BUILD_DIR/sqlite"
}
sqlite_steps() {
  mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include"
  (cd "$1" && ./configure --disable-tcl && make -j "$JOBS" sqlite3.c &&
    emcc "${SQLITE_FLAGS[@]}" -c sqlite3.c -o sqlite3.o && emar rcs "$WEB_PREFIX/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h sqlite3ext.h "$WEB_PREFIX/include/")
}

build_sdl_addons() {
  cmake_library sdl2-ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF &
  local ttf=$!
  # PNG through libpng and SVG through the bundled nanosvg; every other format is left out.
  local off=() format
  for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$format=OFF"); done
  cmake_library sdl2-image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_SAMPLES=OFF "${off[@]}" &
  local image=$!
  wait $ttf
  wait $image
}

# Three independent chains at once; the SDL add-ons need SDL and FreeType, so they come last.
build_libraries() {
  rm -rf "$BUILD_DIR" "$WEB_PREFIX"
  mkdir -p "$BUILD_DIR" "$WEB_PREFIX"
  build_image_chain &
  local images=$!
  build_sdl &
  local sdl=$!
  build_small_libraries &
  local small=$!
  wait $images
  wait $sdl
  wait $small
  build_sdl_addons
}

# pkg-config file for an SDL add-on: their CMake builds write one only for shared libraries.
addon_pc() {
  local name=$1 version
  version=$(basename "$(source_tree "$2")" | sed 's/^[^-]*-[^-]*-//; s/[+~].*//')
  cat >"$WEB_PREFIX/lib/pkgconfig/$name.pc" <<EOF
prefix=$WEB_PREFIX
Name: $name
Description: $name for emscripten
Version: $version
Requires: sdl2
Libs: -L\${prefix}/lib -l$name
Cflags: -I\${prefix}/include/SDL2
EOF
}

# nlohmann-json from the installed Debian package (headers and its CMake package, which finds itself relatively);
# OpenAL is emscripten's own (WebAudio), so its pkg-config file only names the library.
add_package_files() {
  mkdir -p "$WEB_PREFIX/include" "$WEB_PREFIX/share/cmake" "$WEB_PREFIX/lib/pkgconfig"
  cp -r /usr/include/nlohmann "$WEB_PREFIX/include/"
  cp -r /usr/share/cmake/nlohmann_json "$WEB_PREFIX/share/cmake/"
  addon_pc SDL2_ttf libsdl2-ttf
  addon_pc SDL2_image libsdl2-image
  cat >"$WEB_PREFIX/lib/pkgconfig/openal.pc" <<'EOF'
Name: openal
Description: emscripten's OpenAL on WebAudio
Version: 1.1
Libs: -lopenal
Cflags:
EOF
}

finish_prefix() {
  cp "$LOG_DIR/versions.txt" "$WEB_PREFIX/SOURCES.txt"
  touch "$WEB_PREFIX/.complete"
}

mkdir -p "$LOG_DIR"
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT  # a failed chain stops the others too
stage "host packages (emscripten)" apt_install_missing "${HOST_PACKAGES[@]}"
stage "sources from Debian" fetch_sources
stage "libraries" build_libraries
stage "package files" add_package_files
finish_prefix
echo "build-deps: built $WEB_PREFIX"
echo "$WEB_PREFIX"
