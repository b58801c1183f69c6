#!/usr/bin/env bash
# Smoke test of the browser build: builds it (tools/web/build.sh), serves a copy of build-web/ on 127.0.0.1 as a
# static host would (tools/web/serve.sh) and plays it in headless Chromium (tools/web/smoke.mjs): installability,
# menu, a scoring run, wake lock, back key, restart, reload, offline play, an update deployed into the same folder.
# Screenshots and the console go to build-web/smoke/.
# usage: tools/web/smoke.sh [--no-build]
set -euo pipefail
source "$(dirname "$0")/common.sh"

BUILD=$ROOT/build-web
PUPPETEER_VERSION=24.40.0  # the newest line that runs on Debian's Node 20
PUPPETEER_DIR=$WEB_CACHE/puppeteer-$PUPPETEER_VERSION

install_puppeteer() {
  [ -d "$PUPPETEER_DIR/node_modules/puppeteer-core" ] && return 0
  mkdir -p "$PUPPETEER_DIR"
  npm install --prefix "$PUPPETEER_DIR" --no-audit --no-fund --silent "puppeteer-core@$PUPPETEER_VERSION"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Serves a copy of the build folder (the test deploys a second build into it) until this script ends; waits
# (bounded) until it answers.
serve() {
  local tries
  PORT=$(free_port)
  SITE=$BUILD/smoke/site
  rm -rf "$SITE"
  mkdir -p "$SITE"
  find "$BUILD" -maxdepth 1 -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.data' -o \
    -name '*.svg' -o -name '*.webmanifest' \) -exec cp {} "$SITE/" \;
  cp -r "$BUILD/icons" "$BUILD/fonts-cjk" "$SITE/"
  bash "$WEB_TOOLS/serve.sh" "$SITE" "$PORT" >"$BUILD/smoke-server.log" 2>&1 &
  SERVER=$!
  trap 'kill $SERVER 2>/dev/null || true' EXIT
  for tries in $(seq 50); do
    curl -fs -o /dev/null "http://127.0.0.1:$PORT/index.html" && return 0
    sleep 0.1
  done
  echo "smoke: the server did not answer on port $PORT" >&2
  return 1
}

play() {
  # Puppeteer talks to the browser over its own connection: none of the build's Node settings apply.
  env -u NODE_OPTIONS PUPPETEER_DIR="$PUPPETEER_DIR" CHROMIUM="$(command -v chromium)" \
    node "$WEB_TOOLS/smoke.mjs" "http://127.0.0.1:$PORT/" "$BUILD/smoke" "$SITE"
}

[ "${1:-}" = "--no-build" ] || stage "web build" bash "$WEB_TOOLS/build.sh" "$BUILD"
stage "browser packages" apt_install_missing chromium curl
stage "puppeteer-core" install_puppeteer
serve
stage "play in headless Chromium" play
