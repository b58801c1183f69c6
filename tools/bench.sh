#!/usr/bin/env bash
# Runs every benchmark (bench/README.md) on an optimised build and prints one table: figure, reference, target.
# usage: tools/bench.sh   (ZIBBIT_BENCH_DIR overrides the build folder; needs xvfb-run, GNU time and python3)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZIBBIT_BENCH_DIR:-$ROOT/build-bench}
LAUNCHES=15            # pairs of launches, the game's and the plain program's taking turns
MENU_FRAMES=240        # four seconds of the menu in a window
RUN_FRAMES=1200        # twenty seconds in a window, the built-in player answering
AUTOPLAY_FRAMES=36000  # ten minutes at 60 frames per second
IDLE_WARM_UP=5         # seconds for the launch and the menu's first animation to pass
IDLE_SECONDS=20
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24")

# Wall milliseconds of one launch that draws its first frame and quits.
launch_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Peak resident kilobytes of one run of the command.
peak_kb() {
  /usr/bin/time -f "%M" -o "$WORK/peak" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$WORK/peak"
}

# The parts that need a display run again inside xvfb-run.
if [ "${1:-}" = --inside-launches ]; then
  # The first launch makes the store and fills the picture cache. Then pairs, so a busy moment of the machine
  # weighs on both; a cold launch (an empty cache, nothing installed ahead) closes each pair.
  "$ZIBBIT_GAME" --data-dir "$WORK/launch" --frames 1 >/dev/null 2>&1
  for _ in $(seq "$LAUNCHES"); do
    echo "game $(launch_ms "$ZIBBIT_GAME" --data-dir "$WORK/launch" --frames 1)"
    echo "plain $(launch_ms "$ZIBBIT_PLAIN")"
    rm -rf "$WORK/cold-cache"
    echo "cold $(ZIBBIT_CACHE_DIR="$WORK/cold-cache" launch_ms "$ZIBBIT_GAME" --data-dir "$WORK/launch" --frames 1)"
  done >"$WORK/launches"
  {
    echo "plain $(peak_kb "$ZIBBIT_PLAIN")"
    echo "menu $(peak_kb "$ZIBBIT_GAME" --data-dir "$WORK/launch" --frames "$MENU_FRAMES")"
    echo "run $(peak_kb "$ZIBBIT_GAME" --data-dir "$WORK/window-run" --autoplay 0.9 --frames "$RUN_FRAMES")"
  } >"$WORK/window_memory"
  exit 0
fi
if [ "${1:-}" = --inside-idle ]; then
  cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  "$ZIBBIT_GAME" --data-dir "$WORK/idle-data" >/dev/null 2>&1 &
  pid=$!
  sleep "$IDLE_WARM_UP"
  before=$(cpu_ticks $pid)
  sleep "$IDLE_SECONDS"
  after=$(cpu_ticks $pid)
  kill $pid
  wait $pid || true
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$IDLE_SECONDS" 'BEGIN {print 100 * t / hz / s}' \
    >"$WORK/idle"
  exit 0
fi

mkdir -p "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIBBIT_BUILD_TESTS=OFF >"$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log"; exit 2; }
cmake --build "$BUILD" --target zibbit zibbit_bench plain_sdl_first_frame >"$BUILD/build.log" 2>&1 ||
  { tail -n 60 "$BUILD/build.log"; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zibbit-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export ZIBBIT_GAME="$BUILD/zibbit" ZIBBIT_PLAIN="$BUILD/plain_sdl_first_frame" WORK
export XDG_CACHE_HOME="$WORK/cache"  # the game's picture cache, warm after the first launch; never the user's

echo "bench: $LAUNCHES pairs of launches and the peak memory in a window (Xvfb); load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
"${XVFB[@]}" "$ROOT/tools/bench.sh" --inside-launches
echo "bench: idle menu in a window, $IDLE_SECONDS s" >&2
"${XVFB[@]}" "$ROOT/tools/bench.sh" --inside-idle

echo "bench: $AUTOPLAY_FRAMES frames of autoplay, headless" >&2
/usr/bin/time -f "%M %e" -o "$WORK/autoplay" "$ZIBBIT_GAME" --headless --seed 1 --autoplay 0.9 \
  --frames "$AUTOPLAY_FRAMES" --data-dir "$WORK/autoplay-data" --dump "$WORK/autoplay.json" >/dev/null 2>&1

echo "bench: frames in a window and physics steps" >&2
"${XVFB[@]}" "$BUILD/zibbit_bench" --benchmark_filter='GameFrame|RenderWindow' --benchmark_format=json \
  >"$WORK/frames.json" 2>/dev/null
"$BUILD/zibbit_bench" --benchmark_filter='PhysicsSystemRun|BareBox2DRun' --benchmark_format=json \
  >"$WORK/physics.json" 2>/dev/null

python3 - "$WORK" "$AUTOPLAY_FRAMES" "$MENU_FRAMES" "$RUN_FRAMES" <<'EOF'
import json, sys
work, frames = sys.argv[1], int(sys.argv[2])
frames_menu, frames_run = int(sys.argv[3]), int(sys.argv[4])
read = lambda name: open(f"{work}/{name}").read().split()
launches = {}
for line in open(f"{work}/launches"):
    kind, ms = line.split()
    launches.setdefault(kind, []).append(float(ms))
median = lambda v: sorted(v)[len(v) // 2] if len(v) % 2 else sum(sorted(v)[len(v) // 2 - 1:len(v) // 2 + 1]) / 2
spread = lambda kind: f"{median(launches[kind]):.0f} ms ({min(launches[kind]):.0f}-{max(launches[kind]):.0f})"
game_ms, plain_ms = median(launches["game"]), median(launches["plain"])
window_kb = dict((k, float(v)) for k, v in (line.split() for line in open(f"{work}/window_memory")))
peak_kb, wall = (float(v) for v in read("autoplay"))
dump = json.load(open(f"{work}/autoplay.json"))
idle = float(read("idle")[0])

def benchmarks(name):
    return {b["name"]: b for b in json.load(open(f"{work}/{name}"))["benchmarks"]}

frames_json, physics = benchmarks("frames.json"), benchmarks("physics.json")
def cpu_ms(name):
    b = frames_json.get(name, {})
    return b.get("cpu_ms"), b.get("error_message")
def steps_per_second(name):
    b = physics[name]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[b["time_unit"]]
    return 1 / (b["real_time"] * scale)

rows = []
def row(what, value, reference, target, met):
    rows.append((what, value, reference, target, "-" if met is None else "yes" if met else "NO"))

ratio = game_ms / plain_ms
row("Launch to first menu frame (window, Xvfb; median, min-max)", spread("game"),
    f"plain SDL2 {spread('plain')}, so {ratio:.2f}x", "within 1.5x", ratio <= 1.5)
row("Launch to first menu frame, empty picture cache", spread("cold"),
    f"plain SDL2 {plain_ms:.0f} ms, so {median(launches['cold']) / plain_ms:.2f}x", "-", None)
for kind, what in (("menu", f"menu, {frames_menu} frames"), ("run", f"a run, {frames_run} frames")):
    mb = window_kb[kind] / 1024
    row(f"Peak memory in a window, {what} (Xvfb)", f"{mb:.1f} MB", f"plain SDL2 {window_kb['plain'] / 1024:.1f} MB",
        "at most 35 MB", mb <= 35)
row("Peak memory, 10 min autoplay (headless)", f"{peak_kb / 1024:.1f} MB", "-", "under 60 MB", peak_kb / 1024 < 60)
ref = frames_json.get("BM_RenderWindowEngineVsPlainSdl/540/960", {})
for name, what in (("BM_GameFrameWindow/view:0", "CPU per frame, menu, drawn"),
                   ("BM_GameFrameWindow/view:2", "CPU per frame, run, drawn"),
                   ("BM_GameFrameWindow/view:1", "CPU per frame, menu, nothing changed")):
    value, error = cpu_ms(name)
    reference = (f"reference scene: engine {ref['engine_ms']:.2f} ms, plain SDL2 {ref['plain_ms']:.2f} ms"
                 if ref.get("engine_ms") else "-")
    row(what + " (540x960, Xvfb)", f"{value:.3f} ms" if value else f"failed: {error}", reference, "-", None)
row("Idle CPU at the menu (window, nothing pressed)", f"{idle:.2f} % of a core", "-", "at most 1.6 %", idle <= 1.6)
speed, unscaled = dump["time"] / wall, frames / 60 / wall
row("Headless speed, autoplay (game seconds per wall second)", f"{speed:.0f}x",
    f"{unscaled:.0f}x counting unscaled frames of 1/60 s", "at least 1,000x", speed >= 1000)
for burning in (0, 1):
    ours = steps_per_second(f"BM_PhysicsSystemRun/burning:{burning}")
    bare = steps_per_second(f"BM_BareBox2DRun/burning:{burning}")
    row(f"Physics steps per second, run-like scene{' burning' if burning else ''}", f"{ours:,.0f}",
        f"bare Box2D {bare:,.0f} ({bare / ours:.1f}x)", "-", None)

widths = [max(len(str(r[i])) for r in rows + [("Figure", "Value", "Reference", "Target", "Met")]) for i in range(5)]
line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
print(line(("Figure", "Value", "Reference", "Target", "Met")))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
EOF
