#!/usr/bin/env bash
# Installs gltf-transform, the glTF optimiser whose files the pack tests
# read back, with npm into DIRECTORY (the build tree's tools folder). Does
# nothing when that version is there already. 4.3.0 is the last version that
# runs on Debian 12's Node.js 18; its picture tools (sharp) come from npm
# with their native part.
set -euo pipefail

version=4.3.0
directory=${1:?usage: install-gltf-transform.sh DIRECTORY}
installed="$directory/node_modules/@gltf-transform/cli/package.json"

if [[ -f "$installed" ]] && grep -q "\"version\": \"$version\"" "$installed"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "npm is needed to install gltf-transform" >&2
  exit 1
fi
mkdir -p "$directory"
npm install --prefix "$directory" --no-save --no-audit --no-fund --loglevel=error \
  "@gltf-transform/cli@$version" >/dev/null
