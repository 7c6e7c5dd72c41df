#!/usr/bin/env bash
# Times karvelo-cli pack on the largest hostile glTF files (node cycles and
# chains, JSON nested 100,000 deep, counts that claim far more than the file
# holds, pictures that decode to hundreds of megabytes): wall time, peak
# memory, exit status and the answer of each. The target: every one within
# 2 s and 600 MB.
#   bench/hostile_gltf_bench.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: hostile_gltf_bench.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_hostile_gltf_files" "$work"
for file in "$work"/*.gl*; do
  status=0
  /usr/bin/time -o "$work/time" -f '%e s %M KB' \
    "$build/cli/karvelo-cli" pack "$file" -o "$work/out.ar" 2>"$work/err" || status=$?
  # time's last line: before it, it may say that the command failed.
  printf '%-70s %-20s exit %s  %s\n' "$(basename "$file") ($(stat -c %s "$file") B)" "$(tail -1 "$work/time")" \
    "$status" "$(head -c 150 "$work/err" | head -1)"
  rm -f "$work/out.ar"
done
