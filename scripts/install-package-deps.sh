#!/usr/bin/env bash
# Installs the Debian packages that making and testing the release packages
# need beyond the build's: dpkg-dev (the .deb's dependencies), lintian,
# NSIS (the Windows installer), zip and unzip, and what their tests use:
# xwininfo and ImageMagick. Wine comes with the Windows
# build's own script. Does nothing when they are all present.
set -euo pipefail

packages=(dpkg-dev lintian nsis zip unzip xvfb xauth x11-utils imagemagick)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
