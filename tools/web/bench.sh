#!/usr/bin/env bash
# Benchmarks web builds side by side in headless Chromium (tools/web/bench.mjs): the first download, the first frame
# of a first visit and of a reload (median of RUNS fresh profiles), then Lighthouse's mobile scores of each, in both
# compositing modes. CHROMIUM_COMPOSITING=gpu measures the first frames with the GPU mode too (tools/web/chromium.mjs).
# usage: tools/web/bench.sh [RUNS] NAME=BUILD-DIR...    e.g. tools/web/bench.sh 5 today=/tmp/base-web new=build-web
# (a build of an older commit: git worktree add /tmp/base COMMIT && bash /tmp/base/tools/web/build.sh /tmp/base-web)
set -euo pipefail
source "$(dirname "$0")/common.sh"

RUNS=5
if [[ ${1:-} =~ ^[0-9]+$ ]]; then RUNS=$1; shift; fi
[ $# -gt 0 ] || { sed -n 2,5p "$0" >&2; exit 2; }
PUPPETEER_DIR=$WEB_CACHE/puppeteer-24.40.0
LIGHTHOUSE_VERSION=12.2.3  # runs on Debian's Node 20
LIGHTHOUSE_DIR=$WEB_CACHE/lighthouse-$LIGHTHOUSE_VERSION

install_lighthouse() {
  [ -x "$LIGHTHOUSE_DIR/node_modules/.bin/lighthouse" ] && return 0
  mkdir -p "$LIGHTHOUSE_DIR"
  npm install --prefix "$LIGHTHOUSE_DIR" --no-audit --no-fund --silent "lighthouse@$LIGHTHOUSE_VERSION"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

SERVERS=()
trap 'for pid in "${SERVERS[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
TARGETS=()
for build in "$@"; do
  name=${build%%=*}
  dir=$(cd "${build#*=}" && pwd)
  port=$(free_port)
  bash "$WEB_TOOLS/serve.sh" "$dir" "$port" >/dev/null 2>&1 &
  SERVERS+=($!)
  for _ in $(seq 50); do curl -fs -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
  TARGETS+=("$name=http://127.0.0.1:$port/=$dir")
done

env -u NODE_OPTIONS PUPPETEER_DIR="$PUPPETEER_DIR" CHROMIUM="$(command -v chromium)" \
  node "$WEB_TOOLS/bench.mjs" "$RUNS" "${TARGETS[@]}"

stage "lighthouse" install_lighthouse >&2
# Lighthouse in both of tools/web/chromium.mjs's compositing modes: `software` is this machine's headless default,
# `gpu` composites on SwiftShader as a phone does on its GPU, without reading the canvas back every frame.
declare -A COMPOSITING_FLAGS=([software]=--disable-gpu [gpu]=--use-angle=swiftshader)
echo
echo "| Build | Compositing | Lighthouse performance | Total blocking time | Accessibility | Best practices | SEO | Failing audits |"
echo "|---|---|---|---|---|---|---|---|"
for mode in software gpu; do
  for target in "${TARGETS[@]}"; do
    name=${target%%=*}
    url=${target#*=}
    url=${url%%=*}
    report=$(mktemp)
    env -u NODE_OPTIONS CHROME_PATH="$(command -v chromium)" "$LIGHTHOUSE_DIR/node_modules/.bin/lighthouse" "$url" \
      --quiet --output=json --output-path="$report" --form-factor=mobile \
      --chrome-flags="--headless --no-sandbox --enable-unsafe-swiftshader ${COMPOSITING_FLAGS[$mode]}" >/dev/null 2>&1 ||
      { echo "| $name | $mode | lighthouse failed |"; continue; }
    python3 - "$name" "$mode" "$report" <<'PY'
import json, sys
name, mode, report = sys.argv[1], sys.argv[2], json.load(open(sys.argv[3]))
score = {key: cat["score"] for key, cat in report["categories"].items()}
tbt = report["audits"]["total-blocking-time"]["numericValue"]
failing = sorted(key for key, audit in report["audits"].items()
                 if audit.get("scoreDisplayMode") in ("binary", "numeric", "metricSavings") and audit.get("score") is not None
                 and audit["score"] < 0.9 and key not in ("total-blocking-time",))
print(f"| {name} | {mode} | {score['performance']:.2f} | {tbt:.0f} ms | {score['accessibility']:.2f} | "
      f"{score['best-practices']:.2f} | {score['seo']:.2f} | {', '.join(failing) or '-'} |")
PY
    rm -f "$report"
  done
done
