#!/usr/bin/env bash
# Serves a web build on this machine the way a static host should: the WebAssembly MIME type, the service worker
# and the page never taken from a stale HTTP cache, everything else cacheable (the worker keeps the build anyway).
# usage: tools/web/serve.sh [BUILD-DIR] [PORT]    (default build-web/ on 127.0.0.1:8080; ZIBBIT_BIND=0.0.0.0 for a phone
# on the same network — a phone needs https or localhost for the service worker, though)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-web}
PORT=${2:-8080}
[ -f "$BUILD/index.html" ] || { echo "serve: no web build in $BUILD (tools/web/build.sh makes one)" >&2; exit 1; }
exec python3 "$ROOT/tools/web/static_server.py" "$BUILD" "$PORT" "${ZIBBIT_BIND:-127.0.0.1}"
