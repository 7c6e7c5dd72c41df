#!/usr/bin/env bash
# Times karvelo-cli end to end and prints the figures:
#   bench/cli_bench.sh [BUILD_DIR]     (default: a release build in build/bench)
# render of the demo van and of a large generated vehicle (256,000 triangles,
# 40 textures of 1024 x 1024) at 800 x 600, median of RUNS runs; thumbnails
# of 50 archives with --jobs 1 and --jobs 2.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
runs=${RUNS:-5}
cli="$build/cli/karvelo-cli"
if [[ $# -eq 0 ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARVELO_BUILD_GUI=OFF \
    -DKARVELO_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target karvelo-cli make_cli_bench_archives demo_vehicle \
  >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_cli_bench_archives" "$work"

seconds() {  # runs the command once, prints its wall time in seconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

median() {  # median wall time of $runs runs of the command
  for _ in $(seq "$runs"); do seconds "$@"; done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

van=$(median "$cli" render "$build/demo/van.ar" -o "$work/van.png")
large=$(median "$cli" render "$work/large.ar" -o "$work/large.png")
one=$(seconds "$cli" thumbnails "$work/batch" -o "$work/thumbs1" --jobs 1)
two=$(seconds "$cli" thumbnails "$work/batch" -o "$work/thumbs2" --jobs 2)

printf 'large archive: %s MB, %s\n' "$(du -m "$work/large.ar" | cut -f1)" \
  "$("$cli" info "$work/large.ar" | grep -E '^Polygons')"
printf 'render demo van 800x600:         %6.3f s (median of %d)\n' "$van" "$runs"
printf 'render large vehicle 800x600:    %6.3f s (median of %d)\n' "$large" "$runs"
printf 'thumbnails 50 archives, jobs 1:  %6.3f s (%.1f ms per archive)\n' "$one" \
  "$(awk -v t="$one" 'BEGIN { print t * 20 }')"
printf 'thumbnails 50 archives, jobs 2:  %6.3f s (%.2fx faster than jobs 1)\n' "$two" \
  "$(awk -v a="$one" -v b="$two" 'BEGIN { print a / b }')"
printf 'cores: %d\n' "$(nproc)"
