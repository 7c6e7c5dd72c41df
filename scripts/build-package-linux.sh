#!/usr/bin/env bash
# Builds the two programs for the Debian package into BUILD_DIRECTORY
# (default build/package-linux): a release build with Debian's own flags
# (-O2, hardening), without tests or benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
directory=${1:-build/package-linux}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
# Release's own -O3 would override Debian's -O2.
cmake -S . -B "$directory" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DKARVELO_BUILD_TESTS=OFF -DKARVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$directory" -j"${JOBS:-$(nproc)}" --target karvelo karvelo-cli demo_vehicle
