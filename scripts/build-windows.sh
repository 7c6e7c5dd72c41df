#!/usr/bin/env bash
# Cross-builds the core, karvelo-cli.exe and the core's and the tool's tests
# for 64-bit Windows with mingw-w64, into BUILD_DIRECTORY (default
# build/windows). The libraries come from scripts/build-windows-deps.sh,
# built once into build/windows-deps. The tests run under Wine:
#   xvfb-run -a wine-ctest: see test.sh's Windows pass.
set -euo pipefail
cd "$(dirname "$0")/.."
directory=${1:-build/windows}
prefix=$PWD/build/windows-deps

./scripts/build-windows-deps.sh "$prefix"
cmake -S . -B "$directory" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DKARVELO_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DKARVELO_BUILD_GUI=OFF -DKARVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$directory" -j"$(nproc)"
