# Shared by the web scripts: where the library prefix lives, stage timing, package installs. Sourced, not run.

WEB_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$WEB_TOOLS/../.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Debian's emscripten finds its node modules only here
# Node 20 loads an emscripten program's .wasm only without its own fetch (configure checks run such programs).
export NODE_OPTIONS="${NODE_OPTIONS:+$NODE_OPTIONS }--no-experimental-fetch"

# The prefix is keyed by the recipe (these scripts), so a changed recipe builds anew and an unchanged one is warm.
recipe_hash() {
  cat "$WEB_TOOLS/common.sh" "$WEB_TOOLS/build-deps.sh" | sha256sum | cut -c1-16
}
WEB_CACHE=${ZIBBIT_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/zibbit-web}
WEB_WORK=$WEB_CACHE/$(recipe_hash)
WEB_PREFIX=${ZIBBIT_WEB_PREFIX:-$WEB_WORK/prefix}

# stage NAME COMMAND...: runs the command and prints how long it took.
stage() {
  local name=$1 start
  shift
  start=$EPOCHREALTIME
  echo "=== $name"
  "$@"
  awk -v n="$name" -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "=== %s took %.1f s\n", n, b - a }'
}

# Installs the Debian packages given that are missing, without asking; apt lists are refreshed only if needed.
apt_install_missing() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; }
}
