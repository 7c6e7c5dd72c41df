#!/usr/bin/env bash
# Writes the Windows release from a Windows build (default build/windows,
# made by scripts/build-windows.sh) into dist/:
#   karvelo-VERSION-windows-x64.zip        karvelo.exe, karvelo-cli.exe, the
#                                          demo van and README.txt
#   karvelo-VERSION-windows-x64-setup.exe  the same installed under Program
#                                          Files by NSIS (packaging/karvelo.nsi)
# Prints both paths.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/windows}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "No project version in $build/CMakeCache.txt" >&2; exit 1; }
for f in app/karvelo.exe cli/karvelo-cli.exe demo/van.ar; do
  [[ -f $build/$f ]] || { echo "No $build/$f: run scripts/build-windows.sh first" >&2; exit 1; }
done

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
x86_64-w64-mingw32-strip -o "$staging/karvelo.exe" "$build/app/karvelo.exe"
x86_64-w64-mingw32-strip -o "$staging/karvelo-cli.exe" "$build/cli/karvelo-cli.exe"
cp "$build/demo/van.ar" "$staging/"
# With Windows' line ends, which Notepad before 2018 needs.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' packaging/README-windows.txt >"$staging/README.txt"
# One date for every file, so that two builds of one commit give one zip.
touch -d "@${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}" "$staging"/*

mkdir -p dist
name=karvelo-$version-windows-x64
rm -f "dist/$name.zip" "dist/$name-setup.exe"
(cd "$staging" && zip -q -X -9 "$OLDPWD/dist/$name.zip" karvelo.exe karvelo-cli.exe van.ar README.txt)
makensis -V2 -DVERSION="$version" -DSTAGING="$staging" -DOUTFILE="$PWD/dist/$name-setup.exe" \
  packaging/karvelo.nsi >&2
echo "dist/$name.zip"
echo "dist/$name-setup.exe"
