#!/usr/bin/env bash
# Cross-builds a static Qt 6 base for Windows (x86_64, mingw-w64) from
# Debian's own qt6-base source package, at the version of the host Qt that
# runs moc, rcc and uic during the build. Only what the window uses is built:
# Core, Gui, Widgets, OpenGL, OpenGLWidgets, the Windows platform plugin,
# the PNG and JPEG image formats, and Test for the window's tests. zlib, libpng and libjpeg are the ones the
# program links itself (DEPS_PREFIX, made by scripts/build-windows-deps.sh):
# Qt's bundled copies define the same symbols, and one executable holding
# two builds of a library calls into a mixture of both.
#
#   build-windows-qt.sh DEPS_PREFIX
#
# The result goes to a cache folder outside the source tree, which later runs
# reuse: nothing is rebuilt when the folder holds this version. Prints the
# folder's path on stdout; the build log is qt6-mingw-work/build.log beside it.
#
#   KARVELO_CACHE  cache root (default: ${XDG_CACHE_HOME:-$HOME/.cache}/karvelo)
#   JOBS           parallel compile jobs (default: 2)
set -euo pipefail
deps=$(realpath "$1")

cache=${KARVELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/karvelo}
prefix=$cache/qt6-mingw
work=$cache/qt6-mingw-work
jobs=${JOBS:-2}
triplet=x86_64-w64-mingw32

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
apt_get() {
  # Another build may hold the package lock; wait for it rather than fail.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=900 "$@"
}

install_missing() {
  local missing=() p status
  for p in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing: ${missing[*]}" >&2
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Source packages come from the same archives as the binary ones. Adds
# deb-src to each Types line that lacks it, so a second run changes nothing,
# and refreshes the lists unless they already know this source version.
enable_source_packages() {
  local sources=/etc/apt/sources.list.d/debian.sources
  "${sudo_cmd[@]}" sed -i -E '/^Types:/{/\bdeb-src\b/!s/$/ deb-src/}' "$sources"
  apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $version" ||
    apt_get update -qq
}

install_missing g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools \
  cmake ninja-build dpkg-dev

# The host tools must match the sources they generate code for.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
# A cache built otherwise (with Qt's own image libraries) is built again.
build_kind="$version system-image-libraries"
stamp=$prefix/.karvelo-qt-version
if [[ -f $stamp && $(cat "$stamp") == "$build_kind" ]]; then
  echo "$prefix"
  exit 0
fi

enable_source_packages
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
apt_get source -qq "qt6-base=$version" >/dev/null
src=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qt6-base-*' | head -n1)

log=$work/build.log
echo "Building Qt $version for Windows; log: $log" >&2
{
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_SYSTEM_NAME=Windows \
    -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_C_COMPILER=$triplet-gcc-posix \
    -DCMAKE_CXX_COMPILER=$triplet-g++-posix \
    -DCMAKE_RC_COMPILER=$triplet-windres \
    -DCMAKE_FIND_ROOT_PATH="/usr/$triplet;$deps" \
    -DCMAKE_FIND_LIBRARY_SUFFIXES=.a \
    -DZLIB_USE_STATIC_LIBS=ON \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF \
    -DQT_BUILD_TESTS=OFF \
    -DINPUT_opengl=desktop \
    -DFEATURE_opengles2=OFF \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_sql=OFF \
    -DFEATURE_network=OFF \
    -DFEATURE_dbus=OFF \
    -DFEATURE_xml=OFF \
    -DFEATURE_testlib=ON \
    -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_gif=OFF \
    -DFEATURE_freetype=OFF \
    -DFEATURE_png=ON \
    -DFEATURE_jpeg=ON \
    -DFEATURE_system_zlib=ON \
    -DFEATURE_system_png=ON \
    -DFEATURE_system_jpeg=ON \
    -DFEATURE_directwrite3=OFF \
    -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF
  nice -n 19 cmake --build "$work/build" --parallel "$jobs"
  cmake --install "$work/build"
} >"$log" 2>&1 || {
  tail -n 40 "$log" >&2
  exit 1
}

# The sources and objects take gigabytes; the log stays for a look back.
rm -rf "$src" "$work/build"
echo "$build_kind" >"$stamp"
echo "$prefix"
