#!/usr/bin/env bash
# Installs what is missing, builds the viewer and opens ARCHIVE, or the
# bundled demo vehicle when none is given.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKARVELO_BUILD_TESTS=OFF -DKARVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display available: start ./run.sh from a desktop session, or try: xvfb-run -a ./run.sh" >&2
  exit 1
fi

archive="${1:-$build/demo/van.ar}"
exec "$build/app/karvelo" "$archive"
