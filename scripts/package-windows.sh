#!/usr/bin/env bash
# Writes dist/karvelo-cli-windows-x64.zip: karvelo-cli.exe from a Windows
# build (default build/windows, made by scripts/build-windows.sh), stripped,
# and the README's section on the command-line tool as README.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
exe=$build/cli/karvelo-cli.exe
[[ -f $exe ]] || { echo "No $exe: run scripts/build-windows.sh first" >&2; exit 1; }

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
x86_64-w64-mingw32-strip -o "$staging/karvelo-cli.exe" "$exe"
# From its heading to the Linux desktop's part, with Windows' line ends.
awk '/^## Command-line tool/ {on = 1} /^### Desktop integration/ {on = 0} on' README.md |
  sed 's/$/\r/' >"$staging/README.txt"
mkdir -p dist
rm -f dist/karvelo-cli-windows-x64.zip
(cd "$staging" && zip -q -X "$OLDPWD/dist/karvelo-cli-windows-x64.zip" karvelo-cli.exe README.txt)
echo "dist/karvelo-cli-windows-x64.zip" >&2
