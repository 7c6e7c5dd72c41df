#!/usr/bin/env bash
# Times karvelo-cli on geometry built to cost what it claims, and prints the
# wall time and peak memory of each run with its exit status:
#   bench/hostile_pkg_bench.sh BUILD_DIR
# BUILD_DIR holds a build of karvelo-cli and make_hostile_pkg_files; nothing
# is built here. info and render (as the thumbnailer runs it) of a 0.5 MB
# archive of 250 MB of empty strips and of archives of two and fifteen
# million shaders; pack of a flat-shaded glTF file of 2.7 million triangles.
# The target: every run within 2 s and 600 MB, and no run killed by a signal.
set -euo pipefail

build=$1
cli=$build/cli/karvelo-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_hostile_pkg_files" "$work"
sync  # the files' writeback is not the runs' time

measure() {  # label, then the command: prints label, wall time, peak memory, exit status
  local label=$1 status=0
  shift
  /usr/bin/time -f '%e s %M KB (CPU %U s user %S s sys)' -o "$work/time" "$@" >/dev/null 2>"$work/err" || status=$?
  printf '%-24s %-50s exit %d  %s\n' "$label" "$(cat "$work/time" | tail -1)" "$status" \
    "$(head -c 120 "$work/err" | head -1)"
}

for archive in empty-strips shaders-2m shaders-15m; do
  printf '%-28s %s\n' "$archive.ar" "$(du -h "$work/$archive.ar" | cut -f1)"
  measure "  info" "$cli" info "$work/$archive.ar"
  measure "  render --fit 128x128" "$cli" render "$work/$archive.ar" -o "$work/thumb.png" --fit \
    --size 128x128
done
printf '%-28s %s\n' "flat-2.7m.glb" "$(du -h "$work/flat-2.7m.glb" | cut -f1)"
measure "  pack" "$cli" pack "$work/flat-2.7m.glb" -o "$work/packed.ar"
