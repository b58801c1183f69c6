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
IDLE_PAIRS=3           # the game and the plain program idle side by side, this many times
FULL_HD_FRAMES=600     # the first ten seconds of an autoplay run in a 1080x1920 window
FULL_HD_RUNS=3
HEADLESS_RUNS=5
PHYSICS_REPETITIONS=5
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24")
XVFB_TALL=(xvfb-run -a -s "-screen 0 1280x2000x24")  # room for a 1080x1920 window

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
  percent() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$IDLE_SECONDS" 'BEGIN {print 100 * t / hz / s}'; }
  : >"$WORK/idle_game"
  : >"$WORK/idle_plain"
  for pair in $(seq "$IDLE_PAIRS"); do
    "$ZIBBIT_GAME" --data-dir "$WORK/idle-data-$pair" >/dev/null 2>&1 &
    game=$!
    "$ZIBBIT_PLAIN_IDLE" >/dev/null 2>&1 &
    plain=$!
    sleep "$IDLE_WARM_UP"
    game_before=$(cpu_ticks $game)
    plain_before=$(cpu_ticks $plain)
    sleep "$IDLE_SECONDS"
    percent $(($(cpu_ticks $game) - game_before)) >>"$WORK/idle_game"
    percent $(($(cpu_ticks $plain) - plain_before)) >>"$WORK/idle_plain"
    kill $game $plain
    wait $game $plain || true
  done
  exit 0
fi
if [ "${1:-}" = --inside-full-hd ]; then
  : >"$WORK/full_hd_steady"
  for run in $(seq "$FULL_HD_RUNS"); do
    # --verbose: the window's closing line gives the rate from the first frame on and the frames that came late.
    /usr/bin/time -f "%M %e" -a -o "$WORK/full_hd" "$ZIBBIT_GAME" --size 1080x1920 --seed "$run" --autoplay 0.9 \
      --frames "$FULL_HD_FRAMES" --data-dir "$WORK/full-hd-data-$run" --verbose >"$WORK/full-hd-$run.log" 2>&1
    grep -o 'from the first frame on: [0-9.]* frames per second, [0-9]* of [0-9]* frames late' \
      "$WORK/full-hd-$run.log" | awk '{print $6, $10, $12}' >>"$WORK/full_hd_steady" || true
  done
  exit 0
fi

mkdir -p "$BUILD"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIBBIT_BUILD_TESTS=OFF >"$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log"; exit 2; }
cmake --build "$BUILD" -j4 --target zibbit zibbit_bench plain_sdl_first_frame plain_sdl_idle >"$BUILD/build.log" 2>&1 ||
  { tail -n 60 "$BUILD/build.log"; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zibbit-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export ZIBBIT_GAME="$BUILD/zibbit" ZIBBIT_PLAIN="$BUILD/plain_sdl_first_frame" ZIBBIT_PLAIN_IDLE="$BUILD/plain_sdl_idle" WORK
export XDG_CACHE_HOME="$WORK/cache"  # the game's picture cache, warm after the first launch; never the user's

echo "bench: $LAUNCHES pairs of launches and the peak memory in a window (Xvfb); load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
"${XVFB[@]}" "$ROOT/tools/bench.sh" --inside-launches
echo "bench: idle menu and a plain SDL2 program side by side in a window, $IDLE_PAIRS x $IDLE_SECONDS s" >&2
"${XVFB[@]}" "$ROOT/tools/bench.sh" --inside-idle
echo "bench: $FULL_HD_RUNS x $FULL_HD_FRAMES frames of autoplay in a 1080x1920 window" >&2
"${XVFB_TALL[@]}" "$ROOT/tools/bench.sh" --inside-full-hd

echo "bench: $HEADLESS_RUNS x $AUTOPLAY_FRAMES frames of autoplay, headless" >&2
for run in $(seq "$HEADLESS_RUNS"); do
  # The peak from GNU time; the wall time from the clock in nanoseconds, since a run takes a few tenths of a second
  # and time's own figure has hundredths.
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$WORK/autoplay-$run" "$ZIBBIT_GAME" --headless --seed 1 --autoplay 0.9 \
    --frames "$AUTOPLAY_FRAMES" --data-dir "$WORK/autoplay-data-$run" --dump "$WORK/autoplay-$run.json" >/dev/null 2>&1
  end=$(date +%s%N)
  awk -v start="$start" -v end="$end" 'BEGIN {printf "%.6f\n", (end - start) / 1e9}' >>"$WORK/autoplay-$run"
done

echo "bench: frames in a window and physics steps" >&2
"${XVFB_TALL[@]}" "$BUILD/zibbit_bench" --benchmark_filter='GameFrame|RenderWindow|GameRunWindow' \
  --benchmark_format=json >"$WORK/frames.json" 2>/dev/null
"$BUILD/zibbit_bench" --benchmark_filter='PhysicsSystemRun|BareBox2DRun' --benchmark_format=json \
  --benchmark_repetitions="$PHYSICS_REPETITIONS" --benchmark_enable_random_interleaving=true \
  >"$WORK/physics.json" 2>/dev/null
LOAD=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$WORK" "$AUTOPLAY_FRAMES" "$FULL_HD_FRAMES" "$HEADLESS_RUNS" "$LOAD" "$MENU_FRAMES" "$RUN_FRAMES" <<'EOF'
import json, statistics, sys
work, frames, full_hd_frames, runs, load = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
frames_menu, frames_run = int(sys.argv[6]), int(sys.argv[7])
read = lambda name: open(f"{work}/{name}").read().split()

def spread(values, unit="", digits=2):
    """The median and its text: median (smallest-largest)."""
    m, lo, hi = statistics.median(values), min(values), max(values)
    return m, f"{m:,.{digits}f}{unit} ({lo:,.{digits}f}-{hi:,.{digits}f})"

launches = {}
for line in open(f"{work}/launches"):
    kind, ms = line.split()
    launches.setdefault(kind, []).append(float(ms))
game_ms, game_text = spread(launches["game"], " ms", 0)
plain_ms, plain_launch_text = spread(launches["plain"], " ms", 0)
cold_ms, cold_text = spread(launches["cold"], " ms", 0)
window_kb = dict((k, float(v)) for k, v in (line.split() for line in open(f"{work}/window_memory")))
autoplay = [[float(v) for v in read(f"autoplay-{run}")] for run in range(1, runs + 1)]
dumps = [json.load(open(f"{work}/autoplay-{run}.json")) for run in range(1, runs + 1)]
idle_game = [float(v) for v in read("idle_game")]
idle_plain = [float(v) for v in read("idle_plain")]
full_hd = [[float(v) for v in line.split()] for line in open(f"{work}/full_hd") if line.strip()]
full_hd_steady = [[float(v) for v in line.split()] for line in open(f"{work}/full_hd_steady") if line.strip()]

def benchmarks(name):
    return json.load(open(f"{work}/{name}"))["benchmarks"]

frames_json = {b["name"]: b for b in benchmarks("frames.json")}
physics = benchmarks("physics.json")
def cpu_ms(name):
    b = frames_json.get(name, {})
    return b.get("cpu_ms"), b.get("error_message")
def steps_per_second(name):
    found = [b for b in physics if b.get("run_name") == name and b.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[found[0]["time_unit"]]
    return [1 / (b["real_time"] * scale) for b in found]

rows = []
def row(what, value, reference, target, met):
    rows.append((what, value, reference, target, "-" if met is None else "yes" if met else "NO"))

ratio = game_ms / plain_ms
row("Launch to first menu frame (window, Xvfb; median, min-max)", game_text,
    f"plain SDL2 {plain_launch_text}, so {ratio:.2f}x", "within 1.5x", ratio <= 1.5)
row("Launch to first menu frame, empty picture cache", cold_text,
    f"plain SDL2 {plain_ms:.0f} ms, so {cold_ms / plain_ms:.2f}x", "-", None)
for kind, what in (("menu", f"menu, {frames_menu} frames"), ("run", f"a run, {frames_run} frames")):
    mb = window_kb[kind] / 1024
    row(f"Peak memory in a window, {what} (Xvfb)", f"{mb:.1f} MB", f"plain SDL2 {window_kb['plain'] / 1024:.1f} MB",
        "at most 35 MB", mb <= 35)
peak_mb = statistics.median(a[0] for a in autoplay) / 1024
row("Peak memory, 10 min autoplay (headless)", f"{peak_mb:.1f} MB", "-", "under 60 MB", peak_mb < 60)
ref = frames_json.get("BM_RenderWindowEngineVsPlainSdl/540/960", {})
for name, what in (("BM_GameFrameWindow/view:0", "CPU per frame, menu, drawn"),
                   ("BM_GameFrameWindow/view:2", "CPU per frame, run, drawn"),
                   ("BM_GameFrameWindow/view:1", "CPU per frame, menu, nothing changed")):
    value, error = cpu_ms(name)
    reference = (f"reference scene: engine {ref['engine_ms']:.2f} ms, plain SDL2 {ref['plain_ms']:.2f} ms"
                 if ref.get("engine_ms") else "-")
    row(what + " (540x960, Xvfb)", f"{value:.3f} ms" if value else f"failed: {error}", reference, "-", None)
hd = frames_json.get("BM_GameRunWindowVsPlainSdl/1080/1920/iterations:300", {})
if hd.get("game_ms"):
    hd_ratio = hd["game_ms"] / hd["plain_ms"]
    row("CPU per frame, run, drawn (1080x1920, Xvfb)",
        f"{hd['game_ms']:.2f} ms ({hd['game_min_ms']:.2f}-{hd['game_max_ms']:.2f})",
        f"plain SDL2 busy frame {hd['plain_ms']:.2f} ms ({hd['plain_min_ms']:.2f}-{hd['plain_max_ms']:.2f}), "
        f"{hd_ratio:.2f}x", "within 1.25x", hd_ratio <= 1.25)
else:
    row("CPU per frame, run, drawn (1080x1920, Xvfb)", f"failed: {hd.get('error_message')}", "-", "within 1.25x", False)
fps, fps_text = spread([full_hd_frames / wall for _, wall in full_hd], " frames/s", 1)
hd_peak, hd_peak_text = spread([peak / 1024 for peak, _ in full_hd], " MB", 1)
row(f"1080x1920 window, first {full_hd_frames} frames of autoplay", f"{fps_text}, peak {hd_peak_text}",
    "the window's pace, 60 frames/s (the launch counts)", "peak at most 60 MB (the rate: next row)",
    hd_peak <= 60)
if full_hd_steady:
    steady, steady_text = spread([s[0] for s in full_hd_steady], " frames/s", 1)
    late, late_text = spread([s[1] for s in full_hd_steady], "", 0)
    row(f"1080x1920 window, those {full_hd_frames} frames from the first frame on",
        f"{steady_text}, {late_text} frames late of {full_hd_steady[0][2]:.0f}",
        "the window's pace, 60 frames/s, none late", "a steady 60 frames/s", steady >= 59.5 and late == 0)
else:
    row(f"1080x1920 window, those {full_hd_frames} frames from the first frame on", "failed: no rate logged", "-",
        "a steady 60 frames/s", False)
idle, idle_text = spread(idle_game, " %")
_, plain_text = spread(idle_plain, " %")
row("Idle CPU at the menu (window, nothing pressed)", f"{idle_text} of a core", f"plain SDL2 waiting {plain_text}",
    "at most 0.3 %", idle <= 0.3)
speed, speed_text = spread([d["time"] / a[1] for d, a in zip(dumps, autoplay)], "x", 0)
_, unscaled_text = spread([frames / 60 / a[1] for a in autoplay], "x", 0)
row("Headless speed, autoplay (game seconds per wall second)", speed_text,
    f"{unscaled_text} counting unscaled frames of 1/60 s", "at least 4,000x", speed >= 4000)
for burning in (0, 1):
    ours, ours_text = spread(steps_per_second(f"BM_PhysicsSystemRun/burning:{burning}"), "", 0)
    bare, bare_text = spread(steps_per_second(f"BM_BareBox2DRun/burning:{burning}"), "", 0)
    row(f"Physics steps per second, run-like scene{' burning' if burning else ''}", ours_text,
        f"bare Box2D {bare_text} ({bare / ours:.2f}x)", "within 1.2x", bare / ours <= 1.2)

widths = [max(len(str(r[i])) for r in rows + [("Figure", "Value", "Reference", "Target", "Met")]) for i in range(5)]
line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
print(f"Medians (smallest-largest) of the runs; load average at the end: {load}")
print(line(("Figure", "Value", "Reference", "Target", "Met")))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
EOF
