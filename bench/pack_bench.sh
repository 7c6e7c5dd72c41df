#!/usr/bin/env bash
# Times karvelo-cli pack of the sphere's export against info of the sphere's
# archive, run in turn by farm-bench:
#   bench/pack_bench.sh BUILD_DIR
# BUILD_DIR holds a release build of karvelo-cli and make_sphere_bench_files;
# nothing is built here. The target: pack takes at most twice what info
# takes (quote the median of A/B wall).
set -euo pipefail

build=$1
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=$build/cli/karvelo-cli
"$build/bench/make_sphere_bench_files" "$work"
"$cli" export "$work/sphere.ar" -o "$work/export.glb"
farm-bench -n "$runs" --vs "$cli info $work/sphere.ar" -- \
  "$cli" pack "$work/export.glb" -o "$work/packed.ar"
