#!/usr/bin/env bash
# Writes dist/karvelo_VERSION_amd64.deb from a build made by
# scripts/build-package-linux.sh (default build/package-linux): both
# programs, the desktop entry, the MIME type, the thumbnailer, the icon and
# the manual pages, depending on the Debian packages of the libraries the
# programs link. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/package-linux}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "No project version in $build/CMakeCache.txt" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Laid out as Debian's tools expect a package's files: debian/PACKAGE.
root=$work/debian/karvelo
umask 022
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
# As Debian's own packages are stripped.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root"/usr/bin/*
gzip -9n "$root"/usr/share/man/man1/*.1

doc=$root/usr/share/doc/karvelo
mkdir -p "$doc"
cp packaging/copyright "$doc/copyright"
# A package built outside Debian's archive is its own upstream: its
# changelog is the release's one entry.
cat >"$work/changelog" <<CHANGELOG
karvelo ($version) stable; urgency=medium

  * Release $version.

 -- Karvelo developers <author@example.org>  $(date -R -d "@${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}")
CHANGELOG
gzip -9n -c "$work/changelog" >"$doc/changelog.gz"

# The libraries' packages, as Debian's own tool finds them for the binaries.
printf 'Source: karvelo\n\nPackage: karvelo\nArchitecture: amd64\n' >"$work/debian/control"
depends=$(cd "$work" &&
  dpkg-shlibdeps -O debian/karvelo/usr/bin/karvelo debian/karvelo/usr/bin/karvelo-cli \
    2> >(grep -v "should already be installed in their package's directory" >&2) |
  sed -n 's/^shlibs:Depends=//p')

mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: karvelo
Version: $version
Architecture: amd64
Maintainer: Karvelo developers <author@example.org>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Recommends: shared-mime-info, desktop-file-utils
Section: graphics
Priority: optional
Homepage: https://example.org/karvelo
Description: viewer for the vehicle archives of a racing game
 Karvelo shows the vehicles of a racing game, shipped as .ar archives, in
 3D: every object in place, the trailer hitched on, the dashboard, textures,
 night textures and paintjobs. It saves screenshots and exports the vehicle
 as glTF 2.0.
 .
 karvelo-cli does the same without a window: information as text or JSON,
 pictures, thumbnails for file managers, glTF export, and packing an edited
 glTF file back into a vehicle archive.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)

mkdir -p dist
deb=dist/karvelo_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
