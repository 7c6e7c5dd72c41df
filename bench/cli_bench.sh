#!/usr/bin/env bash
# Times karvelo-cli end to end and prints the figures:
#   bench/cli_bench.sh                         configures and builds a release tree in build/bench
#   bench/cli_bench.sh BUILD_DIR [BEFORE_DIR]  builds nothing; with BEFORE_DIR, that build's
#                                              karvelo-cli is timed too, on the same files
# render of the demo van and of a large generated vehicle (256,000 triangles,
# 40 textures of 1024 x 1024) at 800 x 600, median of RUNS runs; thumbnails
# of 50 archives with --jobs 1 and --jobs 2.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/bench}
before=${2:-}
runs=${RUNS:-5}
if [[ $# -eq 0 ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARVELO_BUILD_GUI=OFF \
    -DKARVELO_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target karvelo-cli make_cli_bench_archives demo_vehicle \
    >/dev/null
fi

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

figures() {  # the four timings of one build's karvelo-cli, one per line
  local cli=$1/cli/karvelo-cli
  rm -rf "$work/thumbs1" "$work/thumbs2"
  median "$cli" render "$build/demo/van.ar" -o "$work/van.png"
  median "$cli" render "$work/large.ar" -o "$work/large.png"
  seconds "$cli" thumbnails "$work/batch" -o "$work/thumbs1" --jobs 1
  seconds "$cli" thumbnails "$work/batch" -o "$work/thumbs2" --jobs 2
}

labels=("render demo van 800x600" "render large vehicle 800x600"
        "thumbnails 50 archives, jobs 1" "thumbnails 50 archives, jobs 2")
mapfile -t now < <(figures "$build")
[[ -n $before ]] && mapfile -t old < <(figures "$before")

printf 'large archive: %s MB, %s; renders median of %d runs, %d cores\n' \
  "$(du -m "$work/large.ar" | cut -f1)" \
  "$("$build/cli/karvelo-cli" info "$work/large.ar" | grep -E '^Polygons')" "$runs" "$(nproc)"
for i in "${!labels[@]}"; do
  printf '%-32s %6.3f s' "${labels[$i]}" "${now[$i]}"
  [[ -n $before ]] && printf ', before %6.3f s (speed-up %.2f)' "${old[$i]}" \
    "$(awk -v a="${old[$i]}" -v b="${now[$i]}" 'BEGIN { print a / b }')"
  echo
done
