#!/usr/bin/env bash
# Installs the Khronos glTF validator, which the export tests run, with npm
# into DIRECTORY (the build tree's tools folder). Does nothing when that
# version is there already.
set -euo pipefail
exec "$(dirname "$0")/install-npm-package.sh" gltf-validator 2.0.0-dev.3.10 \
  "${1:?usage: install-gltf-validator.sh DIRECTORY}"
