#!/usr/bin/env bash
# Sanitizer soak: many headless autoplay launches of an address+undefined build, each on random stored settings.
# usage: tools/soak.sh [RUNS] [FRAMES]   (default 200 launches of 20000 frames; ZIBBIT_SOAK_DIR overrides
# the build folder, ZIBBIT_SOAK_SEED the first seed, ZIBBIT_SOAK_JOBS the parallel launches; ZIBBIT_SOAK_BINARY
# plays a game already built with both sanitizers instead, such as the fuzzers' build-fuzz/zibbit)
# Exits 1 on any sanitizer report, crash or non-zero exit, or when no run of the game ended in the whole soak.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-200}
FRAMES=${2:-20000}
BUILD=${ZIBBIT_SOAK_DIR:-$ROOT/build-asan}
FIRST_SEED=${ZIBBIT_SOAK_SEED:-$(date +%s)}
JOBS=${ZIBBIT_SOAK_JOBS:-$(nproc)}

if ! [[ $RUNS =~ ^[1-9][0-9]*$ && $FRAMES =~ ^[1-9][0-9]*$ && $FIRST_SEED =~ ^[0-9]+$ ]]; then
  echo "usage: tools/soak.sh [RUNS] [FRAMES]" >&2
  exit 2
fi

build() {
  mkdir -p "$BUILD"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIBBIT_SANITIZE=ON \
    -DZIBBIT_BUILD_TESTS=OFF -DZIBBIT_BUILD_BENCH=OFF >"$BUILD/configure.log" 2>&1 ||
    { cat "$BUILD/configure.log"; exit 2; }
  cmake --build "$BUILD" --target zibbit >"$BUILD/build.log" 2>&1 || { tail -n 60 "$BUILD/build.log"; exit 2; }
}

# One launch: random settings from its seed into a fresh folder, then the game. Prints one result line:
# "seed status exit game_seconds runs_ended" with status ok, report, crash or exit.
run_one() {
  local seed=$1 dir="$SOAK_WORK/$1"
  mkdir -p "$dir"
  RANDOM=$seed
  local ops=0
  while [ $ops -eq 0 ]; do ops=$((RANDOM % 16)); done  # at least one operation on
  {
    echo "# soak settings, seed $seed"
    echo "Summation=$((ops & 1))"
    echo "Subtraction=$((ops >> 1 & 1))"
    echo "Multiplication=$((ops >> 2 & 1))"
    echo "Division=$((ops >> 3 & 1))"
    echo "Difficulty=$((RANDOM % 30 + 1))"
    echo "DifficultyLock=$((RANDOM % 2))"
    echo "Language=$((RANDOM % 11))"
    echo "GameMode=$((RANDOM % 3))"
  } >"$dir/zibbit-store.txt"
  local accuracy
  accuracy=$(printf '0.%03d' $((RANDOM % 500 + 500)))
  local code=0
  "$SOAK_BINARY" --headless --seed "$seed" --autoplay "$accuracy" --frames "$SOAK_FRAMES" --verbose \
    --data-dir "$dir" --dump "$dir/dump.json" >"$dir/stdout.txt" 2>"$dir/stderr.txt" || code=$?
  local status=ok
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Undefined)' "$dir/stderr.txt"; then
    status=report
  elif [ $code -ge 128 ]; then
    status=crash
  elif [ $code -ne 0 ]; then
    status=exit
  fi
  local seconds=0 loads=0
  # The dump's top-level game time, read without a JSON tool: top-level keys are indented by one space.
  [ -f "$dir/dump.json" ] && seconds=$(sed -n 's/^ "time": \([0-9.eE+-]*\),*$/\1/p' "$dir/dump.json")
  seconds=${seconds:-0}
  loads=$(grep -c 'loaded scenes/game.json' "$dir/zibbit.log" || true)
  echo "$seed $status $code $seconds $((loads > 0 ? loads - 1 : 0)) $accuracy"
  # Only failures keep their folder, for the report.
  if [ $status = ok ]; then rm -rf "$dir"; fi
}

start=$SECONDS
if [ -n "${ZIBBIT_SOAK_BINARY:-}" ]; then
  [ -x "$ZIBBIT_SOAK_BINARY" ] || { echo "soak: no game at $ZIBBIT_SOAK_BINARY" >&2; exit 2; }
  echo "soak: playing $ZIBBIT_SOAK_BINARY; $RUNS launches of $FRAMES frames on $JOBS cores"
else
  build
  echo "soak: built $BUILD/zibbit in $((SECONDS - start)) s; $RUNS launches of $FRAMES frames on $JOBS cores"
fi

export SOAK_WORK
SOAK_WORK=$(mktemp -d "${TMPDIR:-/tmp}/zibbit-soak.XXXXXX")
export SOAK_BINARY="${ZIBBIT_SOAK_BINARY:-$BUILD/zibbit}" SOAK_FRAMES=$FRAMES
# Halt at the first report; a leak at exit counts as one too.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export -f run_one
results="$SOAK_WORK/results.txt"
play_start=$SECONDS
seq "$FIRST_SEED" $((FIRST_SEED + RUNS - 1)) | xargs -P "$JOBS" -I{} bash -c 'run_one {}' >"$results"

failed=$(awk '$2 != "ok"' "$results")
read -r launches seconds ended < <(awk '{n++; s += $4; e += $5} END {printf "%d %.0f %d\n", n, s, e}' "$results")
reports=$(awk '$2 == "report"' "$results" | wc -l)
echo "soak: $launches launches in $((SECONDS - play_start)) s wall, seeds $FIRST_SEED..$((FIRST_SEED + RUNS - 1))"
echo "soak: game time covered $seconds s ($(awk -v s="$seconds" 'BEGIN {printf "%.1f", s / 3600}') h), runs of the game ended: $ended"
echo "soak: sanitizer reports: $reports, crashes: $(awk '$2 == "crash"' "$results" | wc -l), other non-zero exits: $(awk '$2 == "exit"' "$results" | wc -l)"
if [ -n "$failed" ]; then
  echo "soak: FAILED launches (seed status exit-code game-seconds runs-ended accuracy); folders kept in $SOAK_WORK:"
  echo "$failed"
  first=$(echo "$failed" | head -n 1 | cut -d' ' -f1)
  echo "--- stderr of seed $first:"
  head -n 60 "$SOAK_WORK/$first/stderr.txt"
  exit 1
fi
if [ "$launches" -ne "$RUNS" ]; then
  echo "soak: FAILED: only $launches of $RUNS launches reported"
  exit 1
fi
if [ "$ended" -eq 0 ]; then
  echo "soak: FAILED: no run of the game ended; the launches are too short to cover a game over"
  exit 1
fi
rm -rf "$SOAK_WORK"
echo "soak: passed"
