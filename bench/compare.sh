#!/usr/bin/env bash
# Times our tool beside public ones on the same models, and our drawing
# beside its floor:
#   bench/compare.sh BUILD_DIR [BEFORE_DIR]
# Each directory holds a release build of karvelo-cli and bench_render,
# BUILD_DIR also of the bench generators and demo_vehicle; nothing is built
# here. The public tools come from scripts/install-bench-deps.sh. With
# BEFORE_DIR, our figures are also taken with that build, on the same files,
# and bench/cli_bench.sh compares the two. Times are medians of RUNS runs
# (default 5), memory the peak resident size of one run, each line with the
# load average when it was taken. The models: the sphere of 250,000
# triangles, the heavy vehicle (a million triangles, forty pictures) and
# the peak memory of drawing a sphere of four million triangles beside
# reading it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$1
before=${2:-}
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_sphere_bench_files" "$work"
"$build/bench/make_heavy_bench_files" "$work"
# f3d needs a display; the server starts outside the timed runs.
display=(xvfb-run -a -s "-screen 0 1280x1024x24")

seconds() {  # median wall time of the command (no blanks in its words)
  # Its warnings about a noisy machine would break the table; a failure shows them.
  if ! "${display[@]}" hyperfine -N --warmup 1 --runs "$runs" --export-csv "$work/times.csv" \
    -- "$*" >/dev/null 2>"$work/hyperfine.log"; then
    cat "$work/hyperfine.log" >&2
    return 1
  fi
  # Counted from the end: the command in the first column may hold commas.
  awk -F, 'NR == 2 { print $(NF - 4) }' "$work/times.csv"
}

peak_mb() {  # peak resident memory of one run of the command
  "${display[@]}" /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null
  awk '{ printf "%.0f\n", $1 / 1024 }' "$work/peak"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

declare -A time peak
load_average() { cut -d' ' -f1 /proc/loadavg; }

measure() {  # LABEL COMMAND...: prints and keeps the median time and the peak
  local label=$1
  shift
  time[$label]=$(seconds "$@")
  peak[$label]=$(peak_mb "$@")
  printf '  %-34s %7.3f s %5d MB  (load %s)' "$label" "${time[$label]}" "${peak[$label]}" \
    "$(load_average)"
}

frame_ms() {  # CSV NAME: the median frame time of a bench_render benchmark
  awk -F, -v name="\"$2/" 'index($1, name) == 1 && $1 ~ /_median"$/ { printf "%.1f", $3 }' "$1"
}

versus_peers() {  # CLI MODEL: info and render of MODEL.ar beside unzip and f3d
  local cli=$1 model=$2
  measure "karvelo-cli info $model.ar" "$cli" info "$work/$model.ar"
  printf '   %s of unzip time\n' \
    "$(ratio "${time[karvelo-cli info $model.ar]}" "${time[unzip -p $model.ar]}")"
  measure "karvelo-cli render $model.ar" "$cli" render "$work/$model.ar" -o "$work/ours.png" \
    --size 800x600
  printf '   %s of f3d time, %s of its peak\n' \
    "$(ratio "${time[karvelo-cli render $model.ar]}" "${time[f3d $model.glb]}")" \
    "$(ratio "${peak[karvelo-cli render $model.ar]}" "${peak[f3d $model.glb]}")"
}

ours() {  # DIR NAME: the figures of one build of ours
  local dir=$1 cli=$1/cli/karvelo-cli paint floor
  echo "$2: $dir"
  versus_peers "$cli" sphere
  # A build from before the export has no export command.
  if "$cli" export --help >/dev/null 2>&1; then
    measure "karvelo-cli export sphere.ar" "$cli" export "$work/sphere.ar" -o "$work/ours.glb"
    printf '   %s of info time, its file %s of the archive\n' \
      "$(ratio "${time[karvelo-cli export sphere.ar]}" "${time[karvelo-cli info sphere.ar]}")" \
      "$(ratio "$(stat -c %s "$work/ours.glb")" "$(stat -c %s "$work/sphere.ar")")"
  fi
  "$dir/bench/bench_render" --benchmark_filter=LitTexturedFrame --benchmark_format=csv \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    >"$work/frames.csv" 2>/dev/null
  paint=$(frame_ms "$work/frames.csv" BM_PaintLitTexturedFrame)
  floor=$(frame_ms "$work/frames.csv" BM_FloorLitTexturedFrame)
  printf '  %-34s %7s ms, floor %s ms: %s of the floor\n' "lit textured frame" "$paint" "$floor" \
    "$(ratio "$paint" "$floor")"
  versus_peers "$cli" heavy
  # Drawing holds the model, the driver's copy and the picture; reading
  # holds the model.
  measure "karvelo-cli info sphere-4m.ar" "$cli" info "$work/sphere-4m.ar"
  echo
  measure "karvelo-cli render sphere-4m.ar" "$cli" render "$work/sphere-4m.ar" \
    -o "$work/ours.png" --size 800x600
  printf "   peak %s of info's\n" \
    "$(ratio "${peak[karvelo-cli render sphere-4m.ar]}" "${peak[karvelo-cli info sphere-4m.ar]}")"
}

for model in sphere heavy; do
  printf '%s.ar %s MB, %s.glb %s MB; medians of %d runs; %d cores\n' "$model" \
    "$(du -m "$work/$model.ar" | cut -f1)" "$model" "$(du -m "$work/$model.glb" | cut -f1)" \
    "$runs" "$(nproc)"
  measure "unzip -p $model.ar" unzip -p "$work/$model.ar"
  echo
  measure "f3d $model.glb" \
    f3d --dry-run "$work/$model.glb" --output="$work/f3d.png" --resolution=800,600
  echo
done
echo

ours "$build" now
if [[ -n $before ]]; then
  ours "$before" before
  echo
  bench/cli_bench.sh "$build" "$before"
fi
