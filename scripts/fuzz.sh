#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them one after the other, each
# for SECONDS (default 60): scripts/fuzz.sh [SECONDS] [TARGET...]
# Without targets it runs all of them, as fuzz/FuzzTargets.cmake lists them
# (the build writes the list to build-fuzz/fuzz-targets/targets.txt, one
# "NAME DICTIONARY" a line). The corpus grows in build-fuzz/corpus;
# an input that breaks a target lands in build-fuzz/artifacts, to be kept as
# a regression case under tests/regressions/TARGET/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")

./scripts/install-deps.sh

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKARVELO_BUILD_FUZZ=ON \
  -DKARVELO_BUILD_GUI=OFF -DKARVELO_BUILD_TESTS=OFF -DKARVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all -j2

declare -A dictionaries
listed=()
while read -r name dictionary; do
  dictionaries[$name]=$dictionary
  listed+=("$name")
done <"$build/fuzz-targets/targets.txt"
[[ ${#targets[@]} -gt 0 ]] || targets=("${listed[@]}")
for target in "${targets[@]}"; do
  [[ -n ${dictionaries[$target]:-} ]] ||
    { echo "No fuzz target $target; there are: ${listed[*]}" >&2; exit 2; }
done

seeds=$build/seeds
rm -rf "$seeds"
"$build/fuzz/karvelo-fuzz-seeds" "$seeds"
# A progressive JPEG from the standard encoder reaches decoder paths that our
# own baseline writer does not.
if command -v cjpeg >/dev/null; then
  cjpeg -progressive tests/textures/data/pattern.ppm >"$seeds/jpeg/progressive.jpg"
  cjpeg -grayscale tests/textures/data/pattern.ppm >"$seeds/jpeg/gray.jpg"
fi

failed=()
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/artifacts/$target-")
  dictionary=${dictionaries[$target]}
  [[ $dictionary != - ]] && options+=(-dict="fuzz/dict/$dictionary.dict")
  echo "== $target: $seconds s" >&2
  "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$seeds/$target" 2>"$build/$target.log" ||
    failed+=("$target")
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
    "$build/$target.log" >&2 || true
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Broken: ${failed[*]} (see $build/<target>.log and $build/artifacts)" >&2
  exit 1
fi
