#!/usr/bin/env bash
# Makes the release packages into dist/, installing what is missing:
#   karvelo_VERSION_amd64.deb               Debian 12 (scripts/package-deb.sh)
#   karvelo-VERSION-windows-x64.zip         portable Windows programs
#   karvelo-VERSION-windows-x64-setup.exe   their installer
# (scripts/package-windows.sh), and checks the .deb with lintian. The
# version is the CMake project's. scripts/test-packages.sh tests them.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/install-package-deps.sh

./scripts/build-package-linux.sh build/package-linux
deb=$(./scripts/package-deb.sh build/package-linux)
echo "$deb"
# Any tag lintian has for the package is printed; an error stops here.
lintian --info "$deb" >&2

./scripts/build-windows.sh build/windows
./scripts/package-windows.sh build/windows
ls -l dist/ >&2
