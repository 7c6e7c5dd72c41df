#!/usr/bin/env bash
# Tests the release packages scripts/package.sh wrote into dist/, each from a
# scratch folder of its own, as a user would meet them:
# - the .deb unpacked (dpkg-deb -x): both programs answer --version, the
#   tool renders the demo, and the desktop files are where Debian wants them;
# - the zip unpacked, under Wine: no DLL missing, the tool renders the demo
#   with Linux's pixels, the viewer opens its window on the demo;
# - the installer run silently under Wine in a fresh prefix: the installed
#   tool renders the demo, the Start menu entry and the .ar association are
#   there, and the uninstaller removes the programs and the registry keys.
# Needs a display for Wine's GL and windows: run it under xvfb-run -a.
#   test-packages.sh [LINUX_BUILD]   (default build/package-linux)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(realpath "${1:-build/package-linux}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
deb=dist/karvelo_${version}_amd64.deb
zip=dist/karvelo-$version-windows-x64.zip
setup=dist/karvelo-$version-windows-x64-setup.exe
for f in "$deb" "$zip" "$setup"; do
  [[ -f $f ]] || { echo "No $f: run scripts/package.sh first" >&2; exit 1; }
done

work=$(mktemp -d)
export WINEDEBUG=-all WINEPREFIX=$work/wine
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
failed=0
pass() { echo "ok: $*"; }
fail() { echo "FAILED: $*" >&2; failed=1; }
# expect DESCRIPTION COMMAND...: the command succeeds.
expect() {
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then pass "$what"; else fail "$what"; sed 's/^/  /' "$work/out" >&2; fi
}
same_pixels() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }

# The Linux build's own picture of the demo, which every package must give.
cp "$linux/demo/van.ar" "$work/van.ar"
"$linux/cli/karvelo-cli" render "$work/van.ar" -o "$work/reference.bmp"

echo "== $deb"
root=$work/deb
dpkg-deb -x "$deb" "$root"
expect "karvelo-cli --version" grep -qx "karvelo-cli $version" <("$root/usr/bin/karvelo-cli" --version)
expect "karvelo --version" grep -qx "karvelo $version" <(DISPLAY= "$root/usr/bin/karvelo" --version)
expect "the tool renders the demo" "$root/usr/bin/karvelo-cli" render "$work/van.ar" -o "$work/deb.bmp"
expect "with the build's pixels" same_pixels "$work/deb.bmp" "$work/reference.bmp"
for f in usr/share/applications/karvelo.desktop usr/share/mime/packages/karvelo-vehicle.xml \
  usr/share/thumbnailers/karvelo.thumbnailer usr/share/icons/hicolor/scalable/apps/karvelo.svg \
  usr/share/doc/karvelo/copyright; do
  expect "holds /$f" test -s "$root/$f"
done
expect "the package depends on Qt" grep -q "libqt6widgets6" <(dpkg-deb -f "$deb" Depends)

echo "== $zip"
wineboot --init >/dev/null 2>&1
portable="$work/portable folder"
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
expect "holds the programs, the demo and README.txt" \
  test -f "$portable/karvelo.exe" -a -f "$portable/karvelo-cli.exe" -a -f "$portable/van.ar" -a -f "$portable/README.txt"
(
  cd "$portable"
  expect "karvelo-cli.exe --version" grep -q "karvelo-cli $version" <(wine karvelo-cli.exe --version)
  expect "karvelo.exe --version" grep -q "karvelo $version" <(wine karvelo.exe --version)
  expect "karvelo-cli.exe renders the demo" wine karvelo-cli.exe render van.ar -o zip.bmp
  expect "with Linux's pixels" same_pixels zip.bmp "$work/reference.bmp"
  # The viewer opens its window on the demo and stays up until closed.
  wine karvelo.exe van.ar >/dev/null 2>&1 &
  viewer=$!
  opened=false
  for _ in $(seq 60); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"Karvelo $version\""; then opened=true; break; fi
    kill -0 $viewer 2>/dev/null || break
    sleep 0.5
  done
  expect "karvelo.exe opens its window" $opened
  expect "and is still running" kill -0 $viewer
  wineserver -k 2>/dev/null || true
  wait $viewer 2>/dev/null || true
  exit $failed
) || failed=1

echo "== $setup"
export WINEPREFIX=$work/wine-setup
wineboot --init >/dev/null 2>&1
programs="$WINEPREFIX/drive_c/Program Files/Karvelo"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Karvelo.lnk"
# Wine exits with 0 even for an installer that could not start, so what it
# leaves behind is what tells.
expect "the installer runs silently" wine "$setup" /S
wineserver -w
expect "installs both programs under Program Files" test -f "$programs/karvelo.exe" -a -f "$programs/karvelo-cli.exe"
expect "adds a Start menu entry" test -f "$menu"
expect "the installed tool renders the demo" wine "$programs/karvelo-cli.exe" render "$work/van.ar" -o "$work/installed.bmp"
expect "with Linux's pixels" same_pixels "$work/installed.bmp" "$work/reference.bmp"
expect ".ar files open with the viewer" grep -q "Karvelo.Vehicle" <(wine reg query 'HKLM\Software\Classes\.ar' /ve)
expect "through its command" grep -qF 'karvelo.exe" "%1"' \
  <(wine reg query 'HKLM\Software\Classes\Karvelo.Vehicle\shell\open\command' /ve)
# The uninstaller copies itself away to delete its own folder; the server
# waits for that copy too.
expect "the uninstaller runs silently" wine "$programs/uninstall.exe" /S
wineserver -w
expect "removes the programs and their folder" test ! -e "$programs"
expect "removes the Start menu entry" test ! -e "$menu"
expect "removes the association" bash -c "! wine reg query 'HKLM\\Software\\Classes\\Karvelo.Vehicle' >/dev/null 2>&1"
expect "and the extension's key" bash -c "! wine reg query 'HKLM\\Software\\Classes\\.ar' >/dev/null 2>&1"
expect "removes its entry under Programs and Features" \
  bash -c "! wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Karvelo' >/dev/null 2>&1"

exit $failed
