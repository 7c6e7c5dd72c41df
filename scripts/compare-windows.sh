#!/usr/bin/env bash
# Checks that karvelo-cli.exe under Wine gives what karvelo-cli gives on
# Linux, for the demo van and the benchmark sphere: info --json the same
# text, export the same bytes, render the same pixels (as BMP, which holds
# them as they are). Run it under a display, as xvfb-run gives one: Wine
# draws through WGL on X, Linux through EGL, both with Mesa's llvmpipe.
#   compare-windows.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cp "$linux/demo/van.ar" van.ar
"$linux/bench/make_sphere_bench_files" . >/dev/null

failed=0
# check WHAT FILE: the Linux and the Windows result, byte for byte.
check() {
  if cmp -s "linux-$2" "windows-$2"; then
    echo "same on Linux and Windows: $1"
  else
    echo "DIFFERENT on Linux and Windows: $1 (linux-$2, windows-$2)" >&2
    failed=1
  fi
}

for archive in van.ar sphere.ar; do
  name=${archive%.ar}
  for system in linux windows; do
    if [[ $system == linux ]]; then
      cli=("$linux/cli/karvelo-cli")
    else
      cli=(wine "$windows/cli/karvelo-cli.exe")
    fi
    # Relative names, so that both print the same ones.
    "${cli[@]}" info --json "$archive" >"$system-$name.json"
    "${cli[@]}" export "$archive" -o "$system-$name.glb"
    "${cli[@]}" render "$archive" -o "$system-$name.bmp"
  done
  check "info --json $archive" "$name.json"
  check "export $archive" "$name.glb"
  check "render $archive" "$name.bmp"
done
exit $failed
