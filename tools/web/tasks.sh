#!/usr/bin/env bash
# Lists a first visit's main-thread tasks that Lighthouse counts as blocking, with what ran in each and how long each
# waited on the GPU process (tools/web/tasks.mjs): serves the build as tools/web/bench.sh does and traces one visit in headless Chromium.
# usage: tools/web/tasks.sh [BUILD-DIR] [SECONDS-AFTER-THE-FIRST-FRAME]    (default build-web/, 2 s;
# CHROMIUM_COMPOSITING=gpu for the compositing of a phone's GPU, see tools/web/chromium.mjs)
set -euo pipefail
source "$(dirname "$0")/common.sh"

BUILD=$(cd "${1:-$ROOT/build-web}" && pwd)
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash "$WEB_TOOLS/serve.sh" "$BUILD" "$PORT" >/dev/null 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true' EXIT
for _ in $(seq 50); do curl -fs -o /dev/null "http://127.0.0.1:$PORT/" && break; sleep 0.1; done
# The server gzips a file at its first request: done here, so the trace shows the page's time, not the server's.
for file in zibbit.js zibbit.wasm zibbit.data; do curl -fs -H 'Accept-Encoding: gzip' -o /dev/null "http://127.0.0.1:$PORT/$file"; done
env -u NODE_OPTIONS PUPPETEER_DIR="$WEB_CACHE/puppeteer-24.40.0" CHROMIUM="$(command -v chromium)" \
  node "$WEB_TOOLS/tasks.mjs" "http://127.0.0.1:$PORT/" "${2:-2}"
