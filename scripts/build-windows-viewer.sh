#!/usr/bin/env bash
# Cross-builds the viewer for Windows: karvelo.exe, one executable with Qt and
# every library linked in, and the demo van beside it, into BUILD_DIR
# (default build/windows-viewer). Builds the mingw libraries and Qt first
# when they are missing; Qt takes the better part of an hour the first time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/windows-viewer}")
deps=$(realpath -m build/windows-deps)

scripts/build-windows-deps.sh "$deps"
qt=$(scripts/build-windows-qt.sh)
# Debian's Qt for the build machine runs moc, rcc and uic.
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DKARVELO_WINDOWS_PREFIX="$deps;$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DKARVELO_BUILD_GUI=ON -DKARVELO_BUILD_TESTS=OFF -DKARVELO_BUILD_BENCH=OFF
cmake --build "$build" --parallel "${JOBS:-2}" --target karvelo demo_vehicle
echo "$build/app/karvelo.exe"
