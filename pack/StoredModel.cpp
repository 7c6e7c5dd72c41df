/*
 * Converts models between what the glTF file shows and what the archive must store. For hitches it
 * works out which transform entries the objects will produce, and adds a point where those entries
 * do not give the wanted one. For dashboards it runs the real assembly on empty parts to learn the
 * pivots, then applies them to the vertices and reorders the objects. PlaceTrailersAtTheirRoots
 * may set a model's Hitch, which HitchObject later turns into an object, so it has to run first.
 */
#include "pack/StoredModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/Text.h"
#include "model/Dashboard.h"
#include "pack/PackBuild.h"

namespace {

bool NamesHitch(const std::string& entry) { return Contains(AsciiLower(entry), "hitch"); }

// The pivot the assembly moves each object's part about, by object.
std::vector<Vec3> DashboardPivots(const PackModel& model) {
  CDashboardParams params;
  if (model.Parameters) {
    CMemoryStream text(std::vector<uint8_t>(model.Parameters->begin(), model.Parameters->end()));
    try {
      ReadDashboardParams(text, params);
    } catch (const KarveloError& error) {
      throw PackError("model \"" + model.Name + "\": its parameter text: " + error.what());
    }
  }
  // The assembly itself, on parts without vertices: each keeps its pivot as
  // its origin.
  C3DModel parts;
  // Keeps the tie between object and mesh whatever order the assembly leaves them in. The pointers
  // are held while more meshes are added, so the container must not move its elements.
  std::vector<const CMesh*> meshes;
  for (const PackObject& object : model.Objects) meshes.push_back(&parts.Meshes.Emplace(BlockName(object.Name)));
  AssembleDashboard(params, parts);
  std::vector<Vec3> pivots;
  for (const CMesh* mesh : meshes) pivots.push_back(mesh->Origin.Position);
  return pivots;
}

}  // namespace

std::optional<Vec3> HitchFromObjects(const PackModel& model) {
  if (model.Dashboard) return std::nullopt;
  std::map<std::string, Vec3> written;  // lower-cased entry: the first object's offset, which it holds
  std::optional<Vec3> hitch;
  for (const PackObject& object : model.Objects) {
    const std::string entry = AsciiLower(MtxEntryName(model.Name, BlockName(object.Name)));
    if (entry.empty()) continue;
    // When two objects share an entry, the first one's offset stays: offsets 1 and then 2 under
    // one name give 1 for both.
    const Vec3& offset = written.emplace(entry, object.Offset).first->second;
    if (NamesHitch(entry)) hitch = offset;
  }
  return hitch;
}

std::optional<PackObject> HitchObject(const PackModel& model) {
  // No hitch among the objects counts as zero, so a wanted hitch at the origin needs no extra
  // object. The comparison is exact.
  if (!model.Hitch || model.Dashboard || HitchFromObjects(model).value_or(Vec3{0, 0, 0}) == model.Hitch->Offset)
    return std::nullopt;
  std::set<std::string> taken;  // lower-cased block and entry names
  for (const PackObject& object : model.Objects) {
    taken.insert(AsciiLower(BlockName(object.Name)));
    taken.insert(AsciiLower(MtxEntryName(model.Name, BlockName(object.Name))));
  }
  for (const std::string& name : {model.Hitch->Object, std::string("HITCH_H"), std::string("HITCH_POINT_H")}) {
    const std::string entry = MtxEntryName(model.Name, BlockName(name));
    // Block and entry names are both checked, because different block names could still lead to
    // one entry.
    if (!NamesHitch(entry) || taken.count(AsciiLower(BlockName(name))) || taken.count(AsciiLower(entry))) continue;
    PackObject object;
    object.Name = name;
    object.Offset = model.Hitch->Offset;
    return object;
  }
  return std::nullopt;
}

void PlaceTrailersAtTheirRoots(std::vector<PackModel>& models) {
  constexpr float kNear = 1e-4f;  // the root's translation went through a float sum and a double
  for (PackModel& trailer : models) {
    if (trailer.Hitch || trailer.Dashboard) continue;
    const auto vehicle = std::find_if(models.begin(), models.end(),
                                      [&](const PackModel& model) { return IsTrailerOf(trailer, model); });
    if (vehicle == models.end()) continue;
    const Vec3 none{0, 0, 0};
    // A hitch the vehicle carries itself goes before the one its objects give.
    const Vec3 vehicleHitch = vehicle->Hitch ? vehicle->Hitch->Offset : HitchFromObjects(*vehicle).value_or(none);
    const Vec3 shift = HitchShift(vehicleHitch, HitchFromObjects(trailer).value_or(none));
    Vec3 root;
    bool placed = true;
    for (size_t i = 0; i < 3; ++i) {
      // Subtracted as doubles and narrowed afterwards, so roots far from the origin keep their
      // small difference.
      root[i] = static_cast<float>(trailer.RootTranslation[i] - vehicle->RootTranslation[i]);
      placed = placed && std::abs(root[i] - shift[i]) <= kNear;
    }
    // A root 0.00005 from the expected shift counts as placed; one 0.01 off on a single axis gets
    // a hitch point.
    if (!placed) trailer.Hitch = HitchPoint{"HITCH_H", TrailerHitchFor(vehicleHitch, root)};
  }
}

PackModel UnassembledDashboard(PackModel model) {
  // Taken before the loop below moves the objects out of the model.
  const std::vector<Vec3> pivots = DashboardPivots(model);
  std::vector<std::string> names;
  for (const PackObject& object : model.Objects) names.push_back(BlockName(object.Name));
  std::vector<PackObject> objects;
  for (const size_t i : DashboardImportOrder(names)) {
    PackObject& object = objects.emplace_back(std::move(model.Objects[i]));
    // The index i is the object's old position, which pivots still follows, not its place in the
    // new order.
    for (PackPrimitive& primitive : object.Primitives)
      for (CVertex& vertex : primitive.Vertices) AddPosition(vertex, pivots[i]);
  }
  model.Objects = std::move(objects);
  return model;
}
