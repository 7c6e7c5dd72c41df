/*
 * Puts together the demo van as archive entries: three models, the transforms of the van's and
 * trailer's parts, the dashboard parameters and the textures. A part list feeds both its model and
 * its .mtx files, so names and offsets stay in step. Shaders are chosen by slot within a set, and
 * the textures are named after the shaders, so a change to a slot order or a shader name has to be
 * made in each place that uses it.
 */
#include "demo/VanModel.h"

#include <string>

#include "demo/DemoTextures.h"
#include "demo/ImageWriters.h"
#include "demo/Shapes.h"

namespace {

// Shader slots of one set; every set repeats them with its own body paint.
enum Shader { kBody, kGlass, kTyre, kLight, kMetal, kShaderCount };

// The solid is modelled about its own origin; the offset is not baked into the vertices but goes
// into the part's .mtx entry.
struct Part {
  std::string mesh;  // geometry block name; the part name is cut before its last "_"
  Shader shader;
  StripData solid;
  Vec3 offset;       // where the part's local origin goes on the vehicle
};

// Gives each part a geometry block with a single section. The enum value is stored as the shader
// index, so it must equal the slot's place in the set.
void AddParts(CPKG& pkg, const std::vector<Part>& parts) {
  for (const Part& part : parts) AddSolid(AddSection(AddGeometry(pkg, part.mesh), part.shader), part.solid);
}

void AddTransforms(std::vector<ZipEntrySpec>& entries, const std::string& model,
                   const std::vector<Part>& parts) {
  for (const Part& part : parts) {
    // Cutting at the last "_" keeps inner ones: "TRAILER_HITCH_H" of model "van_trailer" gives
    // geometry/van_trailer_TRAILER_HITCH.mtx.
    const std::string partName = part.mesh.substr(0, part.mesh.rfind('_'));
    entries.push_back({"geometry/" + model + "_" + partName + ".mtx", MtxBytes(part.offset), false});
  }
}

// Needs at least one set, all sets as long as the first, and colours of the same shape, because
// the first set's size is used to find a shader's place.
void AddShaderSets(CPKG& pkg, const std::vector<std::vector<std::string>>& sets,
                   const std::vector<std::vector<Colour4>>& colours, bool byteShaders) {
  std::vector<std::string> names;
  for (const auto& set : sets) names.insert(names.end(), set.begin(), set.end());
  const auto count = static_cast<int32_t>(sets.size());
  CPKGFileData_Shaders& shaders = AddShaders(pkg, byteShaders ? (count | 0x80) : count,
                                             static_cast<int32_t>(sets[0].size()), names);
  for (int i = 0; i < shaders.Shaders.Count(); ++i) {
    // The records lie set after set. With three sets of five, record 7 is set 1, slot 2: the tyre
    // of the second paint.
    const auto set = static_cast<size_t>(i) / sets[0].size();
    const auto slot = static_cast<size_t>(i) % sets[0].size();
    const Colour4& colour = colours[set][slot];
    // The first three colours of the record get the same value; any others stay as AddShaders left
    // them.
    for (size_t c = 0; c < 3; ++c) SetShaderColour(shaders.Shaders[i], c, colour);
  }
}

const Colour4 kGlassColour{0.55f, 0.7f, 0.85f, 1};
const Colour4 kTyreColour{0.12f, 0.12f, 0.12f, 1};
const Colour4 kLightColour{1, 0.95f, 0.6f, 1};
const Colour4 kMetalColour{0.6f, 0.6f, 0.62f, 1};

// Offsets make the parts meet. The body spans z -1.8 to 1.8 about -0.6, so it ends at 1.2, where
// the cabin starts; the cabin ends at 2.3, where the windscreen and headlights sit. Wheels of
// radius 0.35 at height 0.35 touch the ground at y = 0.
std::vector<Part> VanParts() {
  return {
      {"BODY_H", kBody, Box({-0.9f, 0, -1.8f}, {0.9f, 1.6f, 1.8f}), {0, 0.3f, -0.6f}},
      {"CABIN_H", kBody, Box({-0.9f, 0, 0}, {0.9f, 1.25f, 1.1f}), {0, 0.3f, 1.2f}},
      {"WINDSCREEN_H", kGlass, Box({-0.8f, 0, 0}, {0.8f, 0.5f, 0.04f}), {0, 0.95f, 2.3f}},
      {"WHL0_H", kTyre, Wheel(0.35f, 0.26f, 16), {-0.92f, 0.35f, 1.5f}},
      {"WHL1_H", kTyre, Wheel(0.35f, 0.26f, 16), {0.92f, 0.35f, 1.5f}},
      {"WHL2_H", kTyre, Wheel(0.35f, 0.26f, 16), {-0.92f, 0.35f, -1.6f}},
      {"WHL3_H", kTyre, Wheel(0.35f, 0.26f, 16), {0.92f, 0.35f, -1.6f}},
      {"HEADLIGHT_H", kLight, Box({-0.85f, 0, 0}, {0.85f, 0.18f, 0.05f}), {0, 0.55f, 2.3f}},
      {"HITCH_H", kMetal, Box({-0.06f, -0.06f, -0.25f}, {0.06f, 0.06f, 0}), {0, 0.45f, -2.4f}},
  };
}

std::vector<uint8_t> VanPkg() {
  CPKG pkg;
  const std::vector<std::string> common = {"van_glass", "van_tyre", "van_light", "van_metal"};
  std::vector<std::vector<std::string>> sets;
  std::vector<std::vector<Colour4>> colours;
  const std::pair<const char*, Colour4> paints[] = {{"van_body_a", {0.85f, 0.85f, 0.8f, 1}},
                                                     {"van_body_b", {0.8f, 0.15f, 0.1f, 1}},
                                                     {"van_body_c", {0.15f, 0.3f, 0.75f, 1}}};
  // The paint goes in first and the common four follow in the order of the Shader enum. Sets
  // differ only in slot 0, so changing the set repaints the van and leaves glass, tyres, lights
  // and metal alone.
  for (const auto& [name, colour] : paints) {
    std::vector<std::string> set = {name};
    set.insert(set.end(), common.begin(), common.end());
    sets.push_back(set);
    colours.push_back({colour, kGlassColour, kTyreColour, kLightColour, kMetalColour});
  }
  AddShaderSets(pkg, sets, colours, false);
  AddParts(pkg, VanParts());
  return PkgBytes(pkg);
}

// The trailer's drawbar reaches one unit further back than its hitch point:
// hitching puts that point one unit ahead of the vehicle's hitch. Heights
// are relative to the vehicle's hitch, which hitching adds.
std::vector<Part> TrailerParts() {
  // The drawbar ends at z = -2.3, where the box begins (-3.9 + 1.6). The wheels reach down to
  // -0.12 - 0.33 = -0.45, which the van's hitch height of 0.45 brings to the ground.
  return {
      {"BOX_H", kBody, Box({-1, -0.9f, -1.6f}, {1, 0.9f, 1.6f}), {0, 1.0f, -3.9f}},
      {"TRAILER_HITCH_H", kMetal, Box({-0.05f, -0.05f, -2.3f}, {0.05f, 0.05f, -1.0f}), {0, 0, 0}},
      {"TWHL0_H", kTyre, Wheel(0.33f, 0.24f, 16), {-1.05f, -0.12f, -3.9f}},
      {"TWHL1_H", kTyre, Wheel(0.33f, 0.24f, 16), {1.05f, -0.12f, -3.9f}},
  };
}

std::vector<uint8_t> TrailerPkg() {
  CPKG pkg;
  // No trailer part uses the glass or light slot, but both must stay so that kTyre and kMetal
  // still point at slots 2 and 4. Byte shaders are chosen here, which stores the set count as
  // 0x81.
  AddShaderSets(pkg, {{"trailer_body", "van_glass", "van_tyre", "van_light", "van_metal"}},
                {{{0.9f, 0.75f, 0.2f, 1}, kGlassColour, kTyreColour, kLightColour, kMetalColour}},
                true);
  AddParts(pkg, TrailerParts());
  return PkgBytes(pkg);
}

// Turns a solid made along the x axis so that it faces +z.
StripData FacingForward(StripData solid) {
  // A quarter turn about y: (1,0,0) becomes (0,0,-1). Being a turn and not a mirror image, it
  // keeps the triangles' fronts outward, and the normals take the same turn.
  for (CVertex& v : solid.Vertices) {
    v.Position = {v.Position[2], v.Position[1], -v.Position[0]};
    v.Normal = {v.Normal[2], v.Normal[1], -v.Normal[0]};
  }
  return solid;
}

// Dashboard parts are modelled in dash coordinates; the parameter entry
// says where the pivots are, and the load turns needles about them.
std::vector<uint8_t> DashPkg() {
  CPKG pkg;
  // The dashboard has its own slots, 0 panel, 1 speed, 2 tach, 3 needle and 4 tyre, so the
  // sections below use plain numbers instead of the Shader enum.
  AddShaderSets(pkg, {{"van_dash_panel", "van_dash_speed", "van_dash_tach", "van_dash_needle", "van_tyre"}},
                {{{0.3f, 0.3f, 0.3f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}, kTyreColour}},
                false);
  AddSolid(AddSection(AddGeometry(pkg, "dash_H"), 0), Box({-1.2f, -0.4f, -0.1f}, {1.2f, 0.4f, 0}));
  // Both dials share one block but need a section each, as a section has one shader index.
  CPKGFileData_HKLVL& dials = AddGeometry(pkg, "dash_dials_H");
  AddSolid(AddSection(dials, 1), Box({-0.75f, -0.25f, 0}, {-0.25f, 0.25f, 0.02f}));
  AddSolid(AddSection(dials, 2), Box({0.25f, -0.25f, 0}, {0.75f, 0.25f, 0.02f}));
  // The needle is centred on x = -0.5 with its foot at y = 0 and z from 0.03, the SpeedPivotOffset
  // in kDashParameters; the tach needle matches its pivot at 0.5 likewise. Move a mesh and its
  // pivot together, or the needle swings about a point beside it.
  AddSolid(AddSection(AddGeometry(pkg, "speed_H"), 3), Box({-0.51f, 0, 0.03f}, {-0.49f, 0.22f, 0.04f}));
  AddSolid(AddSection(AddGeometry(pkg, "tach_H"), 3), Box({0.49f, 0, 0.03f}, {0.51f, 0.22f, 0.04f}));
  // Unlike the needles, this part is modelled around the origin, and its place appears only as
  // GearPivotOffset.
  AddSolid(AddSection(AddGeometry(pkg, "gear_H"), 3), Box({-0.05f, -0.05f, -0.05f}, {0.05f, 0.2f, 0.05f}));
  StripData wheel = FacingForward(Wheel(0.32f, 0.04f, 24));
  // Shifted after the turn, since turning would carry the shift along and send (0, -0.15, 0.35) to
  // (0.35, -0.15, 0). The shift equals WheelPivotOffset, so the hub lies on the pivot.
  for (CVertex& v : wheel.Vertices) AddPosition(v, {0, -0.15f, 0.35f});
  AddSolid(AddSection(AddGeometry(pkg, "wheel_H"), 4), wheel);
  return PkgBytes(pkg);
}

// The pivot offsets repeat numbers used in DashPkg and have to follow them.
const char* const kDashParameters =
    "[Dashboard]\r\n"
    "\tDashPos\t0 0.9 0.6\r\n"
    "SpeedOffset 0 0 0\r\n"
    "SpeedPivotOffset -0.5 0 0.03\r\n"
    "SpeedRotMin -2.2\r\nSpeedRotMax 2.2\r\n"
    "TachOffset 0 0 0\r\n"
    "TachPivotOffset 0.5 0 0.03\r\n"
    "RpmRotMin -2.0\r\nRpmRotMax 2.0\r\n"
    "WheelPos 0 0 0\r\n"
    "WheelPivotOffset 0 -0.15 0.35\r\n"
    "WheelFact 1.0\r\n"
    "GearPivotOffset 0.9 -0.55 0.3\r\n";

const Rgba kWhite{235, 235, 228, 255};
const Rgba kRed{200, 40, 30, 255};
const Rgba kBlue{40, 75, 190, 255};
const Rgba kYellow{230, 190, 50, 255};

// One texture in each format and layout the viewer reads; some only in
// their "-0001" spelling.
std::vector<ZipEntrySpec> TextureEntries() {
  TgaOptions runLength;
  runLength.RunLength = true;
  TgaOptions withAlpha;
  withAlpha.Bits = 32;
  // The file name without folder, "-0001" and extension is a shader name from the models, with
  // "_dmg" added for the damaged body. Glass alone is written as 32-bit TGA, because the 24-bit
  // form would drop its alpha.
  return {
      {"texture/van_body_a.tex", WriteTex(BodyPicture(kWhite, kBlue), 1), true},
      {"texture/van_body_b-0001.tga", WriteTga(BodyPicture(kRed, kWhite), runLength), true},
      {"jpg/van_body_c.jpg", WriteJpeg(BodyPicture(kBlue, kYellow), 95), false},
      {"texture/van_body_a_dmg.tex", WriteTex(BodyPicture(kRed, kRed), 1), true},
      {"texture/van_glass.tga", WriteTga(GlassPicture(170), withAlpha), true},
      {"texture/van_tyre.tex", WriteTex(TyrePicture(), 2), true},
      {"texture/van_light-0001.tex", WriteTex(LightPicture(false), 14), true},
      {"jpg/van_metal-0001.jpg", WriteJpeg(MetalPicture(), 95), false},
      {"texture/trailer_body.tex", WriteTex(BodyPicture(kYellow, kBlue), 18), true},
      {"texture/van_dash_panel.tex", WriteTex(PanelPicture(), 1), true},
      {"texture/van_dash_speed.tga", WriteTga(DialPicture({30, 30, 60, 255}), runLength), true},
      {"jpg/van_dash_tach.jpg", WriteJpeg(DialPicture({60, 30, 30, 255}), 95), false},
  };
}

}  // namespace

std::vector<ZipEntrySpec> DemoVanEntries() {
  std::vector<ZipEntrySpec> entries = {{"geometry/van.pkg", VanPkg(), true},
                                       {"geometry/van_trailer.pkg", TrailerPkg(), true},
                                       {"geometry/van_dash.pkg", DashPkg(), true},
                                       {"tune/van_dash.asNode", BytesOf(kDashParameters), true}};
  // The model name must match the .pkg entry above, as it becomes the prefix of the .mtx names.
  // The dashboard gets no transforms; its placement is in the parameter entry.
  AddTransforms(entries, "van", VanParts());
  AddTransforms(entries, "van_trailer", TrailerParts());
  const std::vector<ZipEntrySpec> textures = TextureEntries();
  entries.insert(entries.end(), textures.begin(), textures.end());
  return entries;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> DemoTextureDirectoryFiles() {
  // Used for the glass only; the other TGA files take the default of 24 bits without run-length
  // packing.
  TgaOptions withAlpha;
  withAlpha.Bits = 32;
  // A textures directory names the first "_a" of a texture "_#".
  return {
      {"van_body_#.tga", WriteTga(BodyPicture({70, 160, 80, 255}, kWhite))},
      {"van_body_#_ni.tga", WriteTga(NightBodyPicture({70, 160, 80, 255}))},
      {"van_light_ni.tga", WriteTga(LightPicture(true))},
      {"van_glass_ni.tga", WriteTga(GlassPicture(230), withAlpha)},
      {"van_tyre.tex", WriteTex(TyrePicture(), 2)},
  };
}
