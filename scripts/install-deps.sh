#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Does nothing when they are all present; refreshes the package lists only
# when something has to be installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins
  libzip-dev zlib1g-dev libdeflate-dev libbz2-dev libjpeg62-turbo-dev libpng-dev nlohmann-json3-dev
  libtinygltf-dev libmeshoptimizer-dev libdraco-dev libwebp-dev webp
  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth zip python3 libjpeg-turbo-progs imagemagick locales assimp-utils
  libarchive-tools p7zip-full
  clang libclang-rt-14-dev
  shared-mime-info libglib2.0-bin desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The glTF validator the export tests run comes from npm. A machine that
# has Node.js from elsewhere keeps it; Debian's npm package would conflict.
command -v npm >/dev/null || missing+=(nodejs npm)

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
