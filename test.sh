#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: GUI tests
# under a virtual X server, render tests in an offscreen EGL context. Then the
# whole suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test that made it,
# and the Windows build under Wine.
#
#   ./test.sh --quick [CTEST_OPTIONS...]   the first build and its tests only,
#                                          e.g. ./test.sh --quick -R '^pack_'
set -euo pipefail
cd "$(dirname "$0")"
quick=false
if [[ ${1:-} == --quick ]]; then
  quick=true
  shift
fi

./scripts/install-deps.sh

# build BUILD_DIRECTORY CMAKE_OPTIONS...; also puts the glTF validator,
# which the export tests run, and gltf-transform, whose files the pack tests
# read, into the build tree.
build() {
  local directory=$1
  shift
  cmake -S . -B "$directory" -G Ninja "$@" >/dev/null
  cmake --build "$directory" -j"$(nproc)"
  ./scripts/install-gltf-validator.sh "$directory/tools"
  ./scripts/install-gltf-transform.sh "$directory/tools"
}

# run_tests BUILD_DIRECTORY CTEST_OPTIONS...; JOBS tests at a time, by
# default one per core.
run_tests() {
  local directory=$1
  shift
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$directory" --output-on-failure -j"${JOBS:-$(nproc)}" "$@"
}

build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_tests build/test "$@"
$quick && exit 0

# Clang, as for the fuzz targets: its sanitizers add no false warnings to the
# build. -O1 with line tables only is quick to build and run, and the reports
# still name the lines. The benchmarks test nothing, so they are left out.
build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVELO_SANITIZE=ON \
  -DKARVELO_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1 run_tests build/asan -E '^(app_|render_tests)'
# Mesa's llvmpipe threads are still ending when the leak check stops the
# world at exit, and in one render test that reliably crashes the checker's
# own tracer ("Tracer caught signal 11") after the test has passed: the
# render tests are checked for memory errors and undefined behaviour only.
ASAN_OPTIONS=detect_leaks=0 run_tests build/asan -R '^render_tests'
# Qt unloads its platform and image plugins, and Mesa its driver, before the
# leak check runs, so what they keep cannot even be named for a suppression:
# the window tests are checked for memory errors and undefined behaviour only.
# They run one at a time: they share the virtual display, and slowed down by
# the sanitizers, one suite's window took the keyboard from the other's.
ASAN_OPTIONS=detect_leaks=0 JOBS=1 run_tests build/asan -R '^app_'

# Windows: the core, karvelo-cli.exe and their tests cross-built with
# mingw-w64 and run under Wine, then checked against the Linux build's
# results (scripts/test-windows.sh).
./scripts/build-windows.sh build/windows
JOBS=${JOBS:-$(nproc)} xvfb-run -a -s "-screen 0 1280x1024x24" \
  ./scripts/test-windows.sh build/test build/windows
