# Run by Blender: blender -b --python blender_edit.py -- IN.glb EDIT OUT.glb
# Imports our export, makes one edit as a modder would by hand, and exports
# as glTF binary; EDIT "nothing-default" exports without Custom Properties.
import sys

import bpy
import numpy

# Debian 12's Blender 3.4 glTF importer still asks numpy for the alias
# `numpy.bool`, which its numpy 1.24 no longer has.
numpy.bool = bool

source, edit, target = sys.argv[sys.argv.index("--") + 1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=source)
objects = bpy.data.objects


def base_colour_multiplier(material):
    """The colour the importer multiplies the picture by, as a socket."""
    for node in material.node_tree.nodes:
        if node.type in {"MIX_RGB", "MIX"} and getattr(node, "blend_type", "") == "MULTIPLY":
            return [s for s in node.inputs if s.type == "RGBA"][1]
    for node in material.node_tree.nodes:
        if node.type == "BSDF_PRINCIPLED":
            return node.inputs["Base Color"]
    raise SystemExit("no base colour in " + material.name)


def turn(name, axis, angle):
    o = objects[name]
    o.rotation_mode = "XYZ"
    o.rotation_euler[axis] += angle


if edit == "move-wheel":
    objects["WHL0_H"].location.x -= 0.1
elif edit == "rotate-cabin":
    turn("CABIN_H", 2, 0.2)
elif edit == "scale-cabin":
    objects["CABIN_H"].scale *= 1.1
elif edit == "move-body-vertices":
    for v in objects["BODY_H"].data.vertices:
        v.co.y *= 1.05
elif edit == "add-box":
    # On the roof: Blender stands glTF's Y axis up as its Z.
    bpy.ops.mesh.primitive_cube_add(size=0.4, location=(0.0, 0.5, 2.1))
    box = bpy.context.active_object
    box.name = "ROOFBOX_H"
    box.data.name = "ROOFBOX_H"
    material = bpy.data.materials.new("roofbox")
    material.use_nodes = True
    material.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.1, 0.2, 0.8, 1.0)
    box.data.materials.append(material)
    box.parent = objects["van"]
elif edit == "tyre-red":
    base_colour_multiplier(bpy.data.materials["van_tyre"]).default_value = (1.0, 0.0, 0.0, 1.0)
elif edit == "repaint-body":
    image = bpy.data.images["van_body_a"]
    pixels = list(image.pixels)
    for i in range(0, len(pixels), 4):
        pixels[i] = 1.0 - pixels[i]
    image.pixels = pixels
    image.update()
elif edit == "point-body-elsewhere":
    # Another picture file, as a modder picks one in the image node.
    made = bpy.data.images.new("elsewhere", 64, 64)
    made.pixels = [c for i in range(64 * 64) for c in ((i % 64) / 63, (i // 64) / 63, 0.5, 1.0)]
    made.filepath_raw = target[:-len(".glb")] + ".elsewhere.png"
    made.file_format = "PNG"
    made.save()
    elsewhere = bpy.data.images.load(made.filepath_raw)
    for node in bpy.data.materials["van_body_a"].node_tree.nodes:
        if node.type == "TEX_IMAGE":
            node.image = elsewhere
elif edit == "delete-cabin":
    bpy.data.objects.remove(objects["CABIN_H"])
elif edit == "rename-windscreen":
    objects["WINDSCREEN_H"].name = "FRONTGLASS_H"
elif edit == "move-trailer-root":
    objects["van_trailer"].location.x += 0.5
elif edit not in {"nothing", "nothing-default"}:
    raise SystemExit("unknown edit " + edit)

bpy.ops.export_scene.gltf(filepath=target, export_format="GLB",
                          export_extras=edit != "nothing-default")
