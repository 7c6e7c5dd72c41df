#!/usr/bin/env bash
# The way back in after Blender, checked by hand (Blender is not a test
# dependency): our export of the demo van with its trailer and every object,
# one edit per run made in Blender by bench/blender_edit.py, exported as glTF
# binary, then `pack --base`. Prints per edit the entries that differ from the
# base (bytes, method or CRC), pack's report, and writes a render of each
# result into OUTDIR, with the light and without; then the same without an
# edit for an export without --all and for a generated vehicle of 40 objects.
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

# Blender's file through pack onto BASE, as EDIT: the entries that differ,
# pack's report and a render.
pack_and_show() {
  local base=$1 edit=$2
  echo "## $edit"
  if ! "$cli" pack "$out/$edit.glb" --base "$base" -o "$out/$edit.ar" >"$out/$edit.report" 2>&1; then
    echo "pack refused:"; sed 's/^/    /' "$out/$edit.report"; return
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
  # Without the light a drawing colour shows as it is (the tyre's red).
  { "$cli" render "$out/$edit.ar" --trailer -o "$out/$edit.png" &&
    "$cli" render "$out/$edit.ar" --trailer --no-light -o "$out/$edit.no-light.png"; } >/dev/null 2>&1 ||
    echo "render failed"
}

# Blender imports IN, makes EDIT and exports OUTDIR/NAME.glb.
through_blender() {
  local in=$1 edit=$2 name=$3
  blender -b --python bench/blender_edit.py -- "$in" "$edit" "$out/$name.glb" \
    >"$out/$name.blender.log" 2>&1 || { echo "$name: Blender failed, see $out/$name.blender.log"; return 1; }
}

edits=(nothing nothing-default move-wheel rotate-cabin scale-cabin move-body-vertices add-box
  tyre-red repaint-body point-body-elsewhere delete-cabin rename-windscreen move-trailer-root)
for edit in "${edits[@]}"; do
  through_blender "$out/van.glb" "$edit" "$edit" && pack_and_show "$base" "$edit"
done

# No edit on an export without --all: the objects it left out are kept.
"$cli" export "$base" --trailer -o "$out/van-shown.glb" >/dev/null
through_blender "$out/van-shown.glb" nothing nothing-without-all && pack_and_show "$base" nothing-without-all

# No edit on a vehicle of 40 objects, each with its own picture.
"$build/bench/make_cli_bench_archives" "$out/generated" >/dev/null
"$cli" export "$out/generated/large.ar" --all -o "$out/large.glb" >/dev/null
through_blender "$out/large.glb" nothing nothing-40-objects &&
  pack_and_show "$out/generated/large.ar" nothing-40-objects
