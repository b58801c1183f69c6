#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS (default 30); exits 1 on a finding.
# usage: tools/fuzz.sh [SECONDS]    (ZIBBIT_FUZZ_DIR overrides the build folder)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUN_SECONDS=${1:-30}
BUILD=${ZIBBIT_FUZZ_DIR:-$ROOT/build-fuzz}
TARGETS=(store language scene script picture answers)
# Needed only here: clang and its libFuzzer runtime; the normal build's packages come from install-deps.sh.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

if ! [[ $RUN_SECONDS =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: tools/fuzz.sh [SECONDS]" >&2
  exit 2
fi

install_fuzz_packages() {
  local missing=() p
  for p in "${FUZZ_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZIBBIT_FUZZ=ON -DZIBBIT_BUILD_TESTS=OFF -DZIBBIT_BUILD_BENCH=OFF >"$BUILD/configure.log" 2>&1 ||
    { cat "$BUILD/configure.log"; exit 2; }
  cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}" >"$BUILD/build.log" 2>&1 ||
    { tail -n 60 "$BUILD/build.log"; exit 2; }
}

# The growing corpus stays in the build folder; the committed seeds are only read.
run_target() {
  local target=$1 out="$BUILD/runs/$1"
  rm -rf "$out/artifacts"
  mkdir -p "$out/corpus" "$out/artifacts"
  "$BUILD/fuzz_$target" -max_total_time="$RUN_SECONDS" -timeout=10 -print_final_stats=1 \
    -dict="$ROOT/fuzz/$target.dict" -artifact_prefix="$out/artifacts/" \
    "$out/corpus" "$ROOT/fuzz/corpus/$target" >"$out/log.txt" 2>&1 || true
}

executions() {
  local log=$1 count
  count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  # A crash can cut the run short of the final statistics: the last progress line still counts.
  [ -n "$count" ] || count=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  echo "${count:-0}"
}

mkdir -p "$BUILD"
install_fuzz_packages
build

start=$SECONDS
for target in "${TARGETS[@]}"; do run_target "$target" & done
wait

status=0
printf '%-10s %12s %9s\n' target executions findings
for target in "${TARGETS[@]}"; do
  out="$BUILD/runs/$target"
  findings=$(find "$out/artifacts" -type f | wc -l)
  printf '%-10s %12s %9s\n' "$target" "$(executions "$out/log.txt")" "$findings"
  [ "$findings" -eq 0 ] || status=1
done
for target in "${TARGETS[@]}"; do
  for artifact in "$BUILD/runs/$target"/artifacts/*; do
    [ -e "$artifact" ] || continue
    echo "finding: $artifact (log: $BUILD/runs/$target/log.txt)"
    grep -m 3 -E '^(SUMMARY|==[0-9]+==ERROR|fuzz check failed)' "$BUILD/runs/$target/log.txt" || true
  done
done
echo "fuzzing took $((SECONDS - start)) s (${RUN_SECONDS} s per target, in parallel)"
exit $status
