#!/usr/bin/env bash
# Installs the mingw-w64 toolchain and Wine, and builds the static Windows
# libraries Debian does not ship for mingw from Debian's own source packages:
# bzip2, libjpeg-turbo, libpng, libzip, meshoptimizer, Draco's decoder,
# libwebp and GoogleTest. zlib comes built for
# mingw; nlohmann-json, tinygltf and stb are headers. Everything goes into
# PREFIX (default build/windows-deps); a library already there is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prefix=$(realpath -m "${1:-build/windows-deps}")
toolchain=$root/cmake/mingw-w64-x86_64.cmake

packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev nasm
  wine64 wine xvfb xauth dpkg-dev cmake ninja-build pkg-config
  nlohmann-json3-dev libtinygltf-dev libstb-dev googletest
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900)

# Source packages come from the same mirrors as the binary ones: deb-src is
# added to the Types line of the existing sources, naming no other host.
sources=/etc/apt/sources.list.d/debian.sources
need_update=false
if [[ -f $sources ]] && grep -q '^Types: deb$' "$sources"; then
  "${sudo_cmd[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  need_update=true
fi
if ! compgen -G '/var/lib/apt/lists/*_Sources*' >/dev/null; then
  need_update=true
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  need_update=true
fi
$need_update && "${apt_get[@]}" update -qq
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}" >&2
  "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$prefix/src" "$prefix/lib" "$prefix/include"
jobs=${JOBS:-$(nproc)}

# fetch SOURCE_PACKAGE: unpacks Debian's source (with Debian's patches)
# under $prefix/src and prints its folder.
fetch() {
  local package=$1
  local folder
  folder=$(find "$prefix/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
  if [[ -z $folder ]]; then
    # A mirror may lack the newest upload's files: older versions it still
    # lists are tried in turn.
    local version
    for version in "" $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV); do
      (cd "$prefix/src" && apt-get source -qq "$package${version:+=$version}" >/dev/null 2>&1) && break
    done
    folder=$(find "$prefix/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
    [[ -n $folder ]] || { echo "Cannot fetch the source package $package" >&2; return 1; }
  fi
  echo "$folder"
}

# cmake_build SOURCE_DIR BUILD_NAME OPTIONS...: a static Release build
# installed into the prefix.
cmake_build() {
  local source=$1 name=$2
  shift 2
  cmake -S "$source" -B "$prefix/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKARVELO_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@" >/dev/null
  cmake --build "$prefix/build/$name" -j"$jobs" >/dev/null
  cmake --install "$prefix/build/$name" >/dev/null
}

built() { [[ -f $prefix/lib/$1 ]]; }

if ! built libbz2.a; then
  echo "Building bzip2 for Windows" >&2
  src=$(fetch bzip2)
  objects=()
  for unit in blocksort huffman crctable randtable compress decompress bzlib; do
    x86_64-w64-mingw32-gcc-posix -O2 -c "$src/$unit.c" -o "$prefix/build-bz2-$unit.o"
    objects+=("$prefix/build-bz2-$unit.o")
  done
  cp "$src/bzlib.h" "$prefix/include/"
  rm -f "$prefix/lib/libbz2.a"
  x86_64-w64-mingw32-ar rcs "$prefix/lib/libbz2.a" "${objects[@]}"
  rm -f "${objects[@]}"
fi

if ! built libjpeg.a; then
  echo "Building libjpeg-turbo for Windows" >&2
  src=$(fetch libjpeg-turbo)
  cmake_build "$src" jpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
fi

if ! built libpng.a; then
  echo "Building libpng for Windows" >&2
  src=$(fetch libpng1.6)
  cmake_build "$src" png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF
  # The static library is named libpng16.a; find_package(PNG) also looks
  # for libpng.a.
  [[ -f $prefix/lib/libpng.a ]] || cp "$prefix/lib/libpng16.a" "$prefix/lib/libpng.a"
fi

if ! built libzip.a; then
  echo "Building libzip for Windows" >&2
  src=$(fetch libzip)
  cmake_build "$src" zip -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF
fi

if ! built libmeshoptimizer.a; then
  echo "Building meshoptimizer for Windows" >&2
  src=$(fetch meshoptimizer)
  cmake_build "$src" meshoptimizer -DMESHOPT_BUILD_SHARED_LIBS=OFF
fi

# Only the static library: Draco's own programs are not needed, so its
# install step, which wants them, is done by hand.
if ! built libdraco.a; then
  echo "Building Draco for Windows" >&2
  src=$(fetch draco)
  cmake -S "$src" -B "$prefix/build/draco" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DDRACO_TESTS=OFF \
    -DDRACO_TRANSCODER_SUPPORTED=OFF -DDRACO_JS_GLUE=OFF -Wno-dev >/dev/null
  cmake --build "$prefix/build/draco" -j"$jobs" --target draco_static >/dev/null
  (cd "$src/src" && find draco -name '*.h' -exec install -D -m644 {} "$prefix/include/{}" \;)
  cp "$prefix/build/draco/draco/draco_features.h" "$prefix/include/draco/"
  cp "$prefix/build/draco/libdraco.a" "$prefix/lib/libdraco.a"
fi

if ! built libwebp.a; then
  echo "Building libwebp for Windows" >&2
  src=$(fetch libwebp)
  cmake_build "$src" webp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
    -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF
fi

if ! built libgtest.a; then
  echo "Building GoogleTest for Windows" >&2
  cmake_build /usr/src/googletest gtest
fi
# The header-only libraries, as Debian ships them for Linux; the CMake
# package of nlohmann-json finds its header beside it. Copied with their
# dates, so that a build that finds them unchanged recompiles nothing.
cp -p /usr/include/tiny_gltf.h /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h \
  "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -rp /usr/include/nlohmann "$prefix/include/"
cp -rp /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
echo "Windows libraries in $prefix" >&2
