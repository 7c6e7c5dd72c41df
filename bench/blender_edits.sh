#!/usr/bin/env bash
# The way back in after Blender, checked by hand (Blender is not a test
# dependency): our export of the demo van with its trailer and every object,
# one edit per run made in Blender by bench/blender_edit.py, exported as glTF
# binary, then `pack --base`. Prints per edit the entries that differ from the
# base (bytes, method or CRC), pack's report, and writes a render of each
# result into OUTDIR.
#   bench/blender_edits.sh BUILD_DIR OUTDIR
# Needs Debian's blender and python3-numpy.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
cli=$build/cli/karvelo-cli
base=$out/van.ar
cp "$build/demo/van.ar" "$base"
"$cli" export "$base" --trailer --all -o "$out/van.glb" >/dev/null

edits=(nothing nothing-default move-wheel rotate-cabin scale-cabin move-body-vertices add-box
  tyre-red repaint-body delete-cabin rename-windscreen move-trailer-root)
for edit in "${edits[@]}"; do
  blender -b --python bench/blender_edit.py -- "$out/van.glb" "$edit" "$out/$edit.glb" \
    >"$out/$edit.blender.log" 2>&1 || { echo "$edit: Blender failed, see $out/$edit.blender.log"; continue; }
  echo "## $edit"
  if ! "$cli" pack "$out/$edit.glb" --base "$base" -o "$out/$edit.ar" >"$out/$edit.report" 2>&1; then
    echo "pack refused:"; sed 's/^/    /' "$out/$edit.report"; continue
  fi
  echo "entries that differ from the base:"
  python3 - "$base" "$out/$edit.ar" <<'PY'
import sys, zipfile
a, b = (zipfile.ZipFile(p) for p in sys.argv[1:3])
old = {i.filename: (i.CRC, i.compress_type, i.compress_size) for i in a.infolist()}
new = {i.filename: (i.CRC, i.compress_type, i.compress_size) for i in b.infolist()}
lines = [f"    added   {n}" for n in new if n not in old]
lines += [f"    removed {n}" for n in old if n not in new]
lines += [f"    changed {n}" for n in new if n in old and new[n] != old[n]]
print("\n".join(sorted(lines, key=lambda l: l.split()[1])) or "    none")
PY
  echo "pack's report:"
  sed 's/^/    /' "$out/$edit.report"
  "$cli" render "$out/$edit.ar" --trailer -o "$out/$edit.png" >/dev/null 2>&1 ||
    echo "render failed"
done
