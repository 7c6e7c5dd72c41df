#!/usr/bin/env bash
# The window loading a vehicle of 256,000 triangles and 40 pictures of
# 1024 x 1024 (make_cli_bench_archives), beside f3d drawing the same
# triangles and pictures from our own glTF export of it:
#   bench/window_load.sh BUILD_DIR
# BUILD_DIR is a release build with the GUI and the benchmarks; nothing is
# built here; f3d comes from scripts/install-bench-deps.sh. Runs alternate,
# RUNS pairs (default 5); prints the medians of the window's longest gap
# between two frames during the load, of its time from its start to the
# first frame with every picture, and of f3d's time from its start to its
# first frame, and the ratio of the two. Both times start before the
# program is started. f3d's frame counts once the first byte of its picture
# arrives, so that neither writing the rest of it nor f3d's own ending counts
# against it. Put `taskset -c 0,1` in front to give both the same two cores.
set -euo pipefail
cd "$(dirname "$0")/.."

# One display for all runs, started outside the timed part.
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=$(realpath "$1")
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$build/bench/make_cli_bench_archives" "$work" >/dev/null
"$build/cli/karvelo-cli" export "$work/large.ar" -o "$work/large.glb" >/dev/null
for ((i = 0; i < runs; i++)); do
  "$build/bench/bench_window_load" "$work/large.ar" "$(date +%s%N)" 2>/dev/null |
    sed -n 's/.*longest gap between frames during it: \([0-9]*\) ms/gap \1/p;
            s/^first frame of the loaded model: \([0-9]*\) ms.*/first \1/p'
  start=$(date +%s%N)
  f3d --output=/dev/stdout --resolution=800,600 "$work/large.glb" 2>/dev/null |
    { head -c 1 >/dev/null; echo "f3d $((($(date +%s%N) - start) / 1000000))"; cat >/dev/null; }
done >"$work/runs"

gap=$(awk '$1 == "gap" { print $2 }' "$work/runs" | median)
first=$(awk '$1 == "first" { print $2 }' "$work/runs" | median)
f3d=$(awk '$1 == "f3d" { print $2 }' "$work/runs" | median)
echo "medians of $runs runs each, alternating (load average $(cut -d' ' -f1 /proc/loadavg))"
printf '  window: longest gap between frames during the load %6.0f ms\n' "$gap"
printf '  window: start to the first frame with every picture %6.0f ms\n' "$first"
printf '  f3d:    start to its first frame                   %6.0f ms\n' "$f3d"
awk -v a="$first" -v b="$f3d" 'BEGIN { printf "  ratio:  %.2fx of f3d\n", a / b }'
