#!/usr/bin/env bash
# Installs the Khronos glTF validator, which the export tests run, with npm
# into DIRECTORY (the build tree's tools folder). Does nothing when that
# version is there already.
set -euo pipefail

version=2.0.0-dev.3.10
directory=${1:?usage: install-gltf-validator.sh DIRECTORY}
installed="$directory/node_modules/gltf-validator/package.json"

if [[ -f "$installed" ]] && grep -q "\"version\": \"$version\"" "$installed"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "npm is needed to install the glTF validator" >&2
  exit 1
fi
mkdir -p "$directory"
npm install --prefix "$directory" --no-save --no-audit --no-fund --loglevel=error \
  "gltf-validator@$version" >/dev/null
