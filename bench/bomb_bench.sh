#!/usr/bin/env bash
# Times karvelo-cli info on archives of a few megabytes that unpack to
# gigabytes: wall time and peak memory of each answer.
#   bench/bomb_bench.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bomb_bench.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_bomb_archives" "$work"
for archive in "$work"/*.ar; do
  echo "== $(basename "$archive") ($(stat -c %s "$archive") bytes)"
  farm-bench -n 3 --timeout 300 -- "$build/cli/karvelo-cli" info "$archive" | grep -E "exit|wall|peak"
done
