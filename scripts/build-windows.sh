#!/usr/bin/env bash
# Cross-builds everything for 64-bit Windows with mingw-w64 into
# BUILD_DIRECTORY (default build/windows): karvelo.exe, karvelo-cli.exe, the
# demo van and the tests. The libraries come from
# scripts/build-windows-deps.sh, built once into build/windows-deps, and Qt
# from scripts/build-windows-qt.sh, built once into a cache folder outside
# the tree. The tests run under Wine: see test.sh's Windows pass. JOBS
# compile jobs at a time (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/.."
directory=${1:-build/windows}
prefix=$PWD/build/windows-deps

./scripts/build-windows-deps.sh "$prefix"
qt=$(./scripts/build-windows-qt.sh "$prefix")
# Debian's Qt for the build machine runs moc, rcc and uic.
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

cmake -S . -B "$directory" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DKARVELO_WINDOWS_PREFIX="$prefix;$qt" -DCMAKE_BUILD_TYPE=Release \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
  -DKARVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$directory" -j"${JOBS:-$(nproc)}"
