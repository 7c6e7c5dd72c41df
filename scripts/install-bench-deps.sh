#!/usr/bin/env bash
# Installs the Debian packages that only the benchmarks need: the public
# tools bench/compare.sh measures against (f3d under a virtual display,
# unzip) and the ones it measures with (GNU time, hyperfine). Does nothing
# when they are all present.
set -euo pipefail

packages=(f3d xvfb xauth unzip time hyperfine)

installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
