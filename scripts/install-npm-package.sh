#!/usr/bin/env bash
# Installs PACKAGE at VERSION with npm into DIRECTORY (a build tree's tools
# folder). Does nothing when that version is there already.
#   install-npm-package.sh PACKAGE VERSION DIRECTORY
set -euo pipefail

package=${1:?usage: install-npm-package.sh PACKAGE VERSION DIRECTORY}
version=${2:?usage: install-npm-package.sh PACKAGE VERSION DIRECTORY}
directory=${3:?usage: install-npm-package.sh PACKAGE VERSION DIRECTORY}
installed="$directory/node_modules/$package/package.json"

if [[ -f "$installed" ]] && grep -q "\"version\": \"$version\"" "$installed"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "npm is needed to install $package" >&2
  exit 1
fi
mkdir -p "$directory"
npm install --prefix "$directory" --no-save --no-audit --no-fund --loglevel=error \
  "$package@$version" >/dev/null
