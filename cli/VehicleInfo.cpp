/*
 * Turns the facts of a finished load into one JSON object. The main function walks the model's
 * meshes and materials, has a helper build each one's object, and joins them with the load report.
 * Names pass through text conversions, and the floats of positions, angles and colours through a
 * rounding step that keeps them short. The ordered JSON type keeps keys in the order they are
 * written here, so that order is part of the output.
 */
#include "cli/VehicleInfo.h"

#include <charconv>
#include <cstdlib>
#include <set>

#include "cli/VehicleLoad.h"
#include "load/ObjectList.h"
#include "core/NameText.h"
#include "model/ViewRules.h"

using Json = nlohmann::ordered_json;

namespace {

std::vector<std::string> EntryNameTexts(const std::vector<std::string>& names) {
  std::vector<std::string> texts;
  for (const std::string& name : names) texts.push_back(EntryNameText(name));
  return texts;
}

Json Vector(const Vec3& v) { return Json::array({Decimal(v[0]), Decimal(v[1]), Decimal(v[2])}); }

// [[min x, min y, min z], [max x, max y, max z]] of the stored positions, or null.
Json Bounds(const CMesh& mesh) {
  // Measured on the vertices as stored; the mesh's translation and rotation are not applied but
  // given as fields of their own.
  const auto box =
      BoundsOf(std::span(mesh.Vertices.Data(), static_cast<size_t>(mesh.Vertices.Count())));
  if (!box) return nullptr;
  return Json::array({Vector(box->Low), Vector(box->High)});
}

Json MeshJson(const CMesh& mesh) {
  // A set, so each material index appears once and in ascending order: faces using 2, 0, 2 give
  // [0, 2].
  std::set<int32_t> materials;
  for (const CFace& face : mesh.Faces) materials.insert(face.Material);
  const CTransformation& placement = mesh.Transformation;
  return Json{{"name", PkgNameText(mesh.Name)},
              {"vertices", mesh.Vertices.Count()},
              {"faces", mesh.Faces.Count()},
              {"checked", IsCheckedInitially(mesh.Name)},
              {"bounds", Bounds(mesh)},
              {"translation", Vector(placement.Translation)},
              {"angle", Decimal(placement.Angle)},
              {"axis", placement.Axis},
              {"materials", materials}};
}

Json MaterialJson(const CMaterial& material, const std::string& textureEntry) {
  Json paintjobs = Json::array();
  for (const std::string& name : material.PaintjobNames) paintjobs.push_back(PkgNameText(name));
  Json colour = Json::array();
  for (const float channel : material.Colour1) colour.push_back(Decimal(channel));
  return Json{{"name", PkgNameText(material.Name)},
              {"texture_name", PkgNameText(material.TextureName)},
              {"paintjob_names", paintjobs},
              {"texture_entry",
               textureEntry.empty() ? Json(nullptr) : Json(EntryNameText(textureEntry))},
              {"colour", colour}};
}

}  // namespace

double Decimal(float value) {
  char text[32];
  // Without a precision, to_chars writes the shortest digits that read back as the same float. It
  // adds no terminator, hence the byte held back for the NUL that strtod needs. 0.3f becomes "0.3"
  // and then the double 0.3, where a plain conversion would give about 0.3000000119.
  const auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

Json VehicleInfoJson(const VehicleFacts& facts) {
  const C3DModel& model = facts.Model;
  const LoadReport& report = facts.Report;
  Json meshes = Json::array();
  for (const CMesh& mesh : model.Meshes) meshes.push_back(MeshJson(mesh));
  Json materials = Json::array();
  for (int i = 0; i < model.Materials.Count(); ++i) {
    const auto at = static_cast<size_t>(i);
    // The list of entries may be shorter than the materials; those past its end are treated as
    // having no texture entry.
    const std::string entry = at < facts.TextureEntries.size() ? facts.TextureEntries[at] : "";
    materials.push_back(MaterialJson(model.Materials.Unchecked(i), entry));
  }
  return Json{{"models", EntryNameTexts(report.Models)},
              {"model", EntryNameText(report.ModelName)},
              {"polygons", facts.Polygons},
              {"paintjobs", model.PaintjobCount()},
              {"trailer", report.TrailerLoaded},
              {"dashboard_entry",
               report.DashboardEntry.empty() ? Json(nullptr)
                                             : Json(EntryNameText(report.DashboardEntry))},
              {"transform_entries", EntryNameTexts(report.TransformEntries)},
              {"meshes", meshes},
              {"materials", materials},
              {"unread_entries", facts.UnreadEntries}};
}
