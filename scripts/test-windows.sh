#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, then scripts/compare-windows.sh.
# Needs a display for WGL and runs whole under one: Wine's server and its
# desktop process stay bound to the display they started on, and a program
# started after that display has gone waits for it for ever.
#   xvfb-run -a test-windows.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$1
windows=$2

# Wine's own prefix in the build tree, made before the tests start so that
# they do not race to make it; its server ends with this script.
export WINEDEBUG=-all WINEPREFIX=$(realpath "$windows")/wine
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init >/dev/null 2>&1

# Left out: the tests labelled linux_tools where they are declared, which
# drive Linux's own tools or use results Wine could not hand back.
# A test that fails is run once more and must pass then: Wine now and
# then fails to start a program at all (in CI once: no output, 0.00 s).
ctest --test-dir "$windows" --output-on-failure -j"${JOBS:-$(nproc)}" -LE linux_tools \
  --repeat until-pass:2

# The same results on both systems, for the demo van and the benchmark sphere.
./scripts/compare-windows.sh "$linux" "$windows"
