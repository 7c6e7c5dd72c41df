#!/usr/bin/env bash
# Installs gltf-transform, the glTF optimiser whose files the pack tests
# read back, with npm into DIRECTORY (the build tree's tools folder). Does
# nothing when that version is there already. 4.3.0 is the last version that
# runs on Debian 12's Node.js 18; its picture tools (sharp) come from npm
# with their native part.
set -euo pipefail
exec "$(dirname "$0")/install-npm-package.sh" @gltf-transform/cli 4.3.0 \
  "${1:?usage: install-gltf-transform.sh DIRECTORY}"
