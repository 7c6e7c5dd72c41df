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
# Wine ends its desktop a second after the last program that used it, and
# tests that start together while it starts again failed to make their
# hidden GL windows: one program holds it for the whole run. Its output goes
# to a file, so that nothing Wine starts keeps CTest's pipe open.
ready=$(mktemp)
wine "$windows/tests/support/keep_desktop.exe" >"$ready" 2>&1 </dev/null &
for ((i = 0; i < 300; i++)); do
  grep -q ready "$ready" && break
  sleep 0.1
done
grep -q ready "$ready" || { echo "Wine's desktop did not start:" >&2; cat "$ready" >&2; exit 1; }
rm -f "$ready"

# Left out: the tests labelled linux_tools where they are declared, which
# drive Linux's own tools or use results Wine could not hand back.
# A test that fails is run once more and must pass then: Wine now and
# then fails to start a program at all (in CI once: no output, 0.00 s).
ctest --test-dir "$windows" --output-on-failure -j"${JOBS:-$(nproc)}" -LE linux_tools \
  --repeat until-pass:2

# The same results on both systems, for the demo van and the benchmark sphere.
./scripts/compare-windows.sh "$linux" "$windows"
