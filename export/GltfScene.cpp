#include "export/GltfScene.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/Errors.h"
#include "export/ExportedName.h"
#include "export/FiniteValues.h"
#include "export/GltfMaterials.h"
#include "export/WeldedMesh.h"
#include "model/FaceRuns.h"

namespace {

constexpr const char* kParts[] = {"scenes",   "nodes",  "meshes", "materials",
                                  "textures", "images", "samplers"};

nlohmann::ordered_json Vector(const Vec3& v) { return {v[0], v[1], v[2]}; }

// Only what differs from glTF's defaults is written.
void Place(nlohmann::ordered_json& node, const Vec3& translation, const PlacementParts& parts) {
  if (translation != Vec3{0, 0, 0}) node["translation"] = Vector(translation);
  if (parts.Rotation != std::array<double, 4>{0, 0, 0, 1}) node["rotation"] = parts.Rotation;
  if (parts.Scale != std::array<double, 3>{1, 1, 1}) node["scale"] = parts.Scale;
}

// The node names of the whole file: readers that key objects by name would
// rename a second one themselves.
class NodeNames {
 public:
  std::string Unique(const std::string& name) {
    std::string unique = name;
    for (int n = 2; !names_.insert(unique).second; ++n) unique = name + " " + std::to_string(n);
    return unique;
  }

 private:
  std::unordered_set<std::string> names_;
};

constexpr const char* kVariants = "KHR_materials_variants";

// One model's roots, objects and materials.
class ModelBuilder {
 public:
  ModelBuilder(const ExportSource& source, GltfScene& scene, NodeNames& names, GltfTextures& textures)
      : source_(source), scene_(scene), names_(names), materials_(source, scene, textures) {}

  void AddMesh(int index, const CMesh& mesh, const CMeshFaces& faces) {
    const MeshMove& move = source_.MoveOf(index);
    nlohmann::ordered_json& root = Root(move.Trailer);
    // The pivot is where the load put the mesh's origin: its transform's
    // offset, and the hitch shift for a trailer's, which its root carries.
    MeshPivot pivot{move.Transform ? move.Transform->Offset : Vec3{0, 0, 0},
                    move.Trailer ? source_.TrailerShift : Vec3{0, 0, 0}};
    // An offset that is no number moved nothing the export could place.
    if (!AllFinite(pivot.Offset + pivot.Shift)) pivot = {};

    const std::string name = names_.Unique(ExportedName(mesh.Name));
    nlohmann::ordered_json out = {{"name", name}, {"primitives", nlohmann::ordered_json::array()}};
    MeshWelder welder(std::span(mesh.Vertices.Data(), static_cast<size_t>(mesh.Vertices.Count())));
    for (const CFaceRun& run : faces.Runs)
      out["primitives"].push_back(Primitive(welder, faces, run, pivot));
    nlohmann::ordered_json& meshes = scene_.Json["meshes"];
    meshes.push_back(std::move(out));

    nlohmann::ordered_json node = {{"name", name}, {"mesh", meshes.size() - 1}};
    // Where the view's placement takes the pivot, less the root's shift:
    // the offset itself while the placement moves nothing.
    const Vec3 origin = pivot.Offset + pivot.Shift;
    Place(node, pivot.Offset + (PlacePoint(mesh.Transformation, origin) - origin),
          PlacementPartsOf(mesh.Transformation));
    nlohmann::ordered_json extras = {{"name", ExportedName(mesh.Name)}};
    if (move.Transform) {
      const CMTX& t = *move.Transform;
      nlohmann::ordered_json& transform = extras["transform"] = nlohmann::ordered_json::object();
      const std::pair<const char*, const Vec3*> vectors[] = {{"minBound", &t.MinBound},
                                                             {"maxBound", &t.MaxBound},
                                                             {"thirdVector", &t.ThirdVector},
                                                             {"offset", &t.Offset}};
      for (const auto& [key, vector] : vectors)
        if (AllFinite(*vector)) transform[key] = Vector(*vector);
    }
    node["extras"] = std::move(extras);
    root["children"].push_back(AddNode(std::move(node)));
    root["extras"][kObjects].push_back(ExportedName(mesh.Name));
  }

  // A mesh the export does not write (unchecked, or without a face to
  // draw): a pack keeps it rather than take it for deleted.
  void LeaveOut(int index, const CMesh& mesh) {
    leftOut_[source_.MoveOf(index).Trailer].push_back(ExportedName(mesh.Name));
  }

  // The roots that got children, added to the scene's.
  void FinishRoots(nlohmann::ordered_json& sceneRoots) {
    nlohmann::ordered_json& nodes = scene_.Json["nodes"];
    for (auto& [trailer, root] : roots_) {
      if (const std::optional<HitchPoint>& hitch = trailer ? source_.TrailerHitch : source_.Hitch)
        AddHitch(root.Node, *hitch);
      if (const auto left = leftOut_.find(trailer); left != leftOut_.end())
        root.Node["extras"][kLeftOut] = left->second;
      nodes[root.Index] = root.Node;
      sceneRoots.push_back(root.Index);
    }
  }

 private:
  struct RootNode {
    int Index = 0;
    nlohmann::ordered_json Node;
  };

  nlohmann::ordered_json Primitive(MeshWelder& welder, const CMeshFaces& faces,
                                   const CFaceRun& run, const MeshPivot& pivot) {
    WeldedPrimitive welded =
        welder.Weld(std::span(faces.Corners).subspan(run.FirstCorner, run.CornerCount), pivot);
    const size_t vertexCount = welded.Vertices.size();
    nlohmann::ordered_json out;
    out["attributes"] = scene_.Buffer.AddVertices(std::move(welded.Vertices));
    out["indices"] = scene_.Buffer.AddIndices(std::move(welded.Indices), vertexCount);
    out["material"] = materials_.For(run.Material, source_.Chosen);
    if (source_.Paintjobs.size() > 1) out["extensions"] = {{kVariants, {{"mappings", Mappings(run)}}}};
    return out;
  }

  // Each paintjob's material of the run, with the variants that show it.
  nlohmann::ordered_json Mappings(const CFaceRun& run) {
    std::map<int, nlohmann::ordered_json> byMaterial;
    for (size_t k = 0; k < source_.Paintjobs.size(); ++k)
      byMaterial[materials_.For(run.Material, static_cast<int>(k))].push_back(k);
    nlohmann::ordered_json mappings = nlohmann::ordered_json::array();
    for (auto& [material, variants] : byMaterial)
      mappings.push_back({{"material", material}, {"variants", std::move(variants)}});
    return mappings;
  }

  // An empty node at the point, named for the object whose transform gave
  // it: the trailer hangs where it did whether or not the file holds that
  // object.
  void AddHitch(nlohmann::ordered_json& root, const HitchPoint& hitch) {
    if (!AllFinite(hitch.Offset)) return;
    nlohmann::ordered_json node = {{"name", names_.Unique(root["name"].get<std::string>() + " hitch")}};
    Place(node, hitch.Offset, {});
    node["extras"] = {{kHitch, ExportedName(hitch.Object)}};
    root["children"].push_back(AddNode(std::move(node)));
  }

  // Made on the first child, so that its index comes before its children's.
  nlohmann::ordered_json& Root(bool trailer) {
    const auto found = roots_.find(trailer);
    if (found != roots_.end()) return found->second.Node;
    const std::string modelName = trailer ? source_.Name + "_trailer" : source_.Name;
    RootNode root{AddNode({}), {{"name", names_.Unique(ExportedName(modelName))}}};
    if (trailer && source_.TrailerShift != Vec3{0, 0, 0})
      root.Node["translation"] = Vector(source_.TrailerShift);
    root.Node["children"] = nlohmann::ordered_json::array();
    // The objects written, so that a pack can tell one deleted since from
    // one never exported (listed under kLeftOut).
    root.Node["extras"] = {{kObjects, nlohmann::ordered_json::array()}};
    if (!trailer && !source_.DashboardParameters.empty())
      root.Node["extras"][kParameters] = ExportedName(source_.DashboardParameters);
    return roots_.emplace(trailer, std::move(root)).first->second.Node;
  }

  int AddNode(nlohmann::ordered_json node) {
    nlohmann::ordered_json& nodes = scene_.Json["nodes"];
    nodes.push_back(std::move(node));
    return static_cast<int>(nodes.size() - 1);
  }

  const ExportSource& source_;
  GltfScene& scene_;
  NodeNames& names_;
  GltfMaterials materials_;
  std::map<bool, RootNode> roots_;  // the model's before its trailer's
  std::map<bool, std::vector<std::string>> leftOut_;
};

// One variant per paintjob of the model that offers the most, when that is
// more than one; the others' primitives show their one look in every variant.
void AddVariants(GltfScene& scene, size_t paintjobs) {
  if (paintjobs < 2) return;
  nlohmann::ordered_json variants = nlohmann::ordered_json::array();
  for (size_t k = 0; k < paintjobs; ++k)
    variants.push_back({{"name", "Colour " + std::to_string(k + 1)}});
  scene.Json["extensionsUsed"] = nlohmann::ordered_json::array({kVariants});
  scene.Json["extensions"] = {{kVariants, {{"variants", variants}}}};
}

// The faces of each mesh that an export can write. Of those it cannot, the
// first of each kind in the export is reported, once.
class FaceReports {
 public:
  explicit FaceReports(UserInteraction& ui) : ui_(ui) {}

  CMeshFaces ExportedFaces(const CMesh& mesh) {
    CMeshFaces faces = ArrangeFaces(mesh);
    if (faces.OutsideIndex && !outside_) {
      outside_ = true;
      ui_.ShowMessage(mesh.Vertices.BoundsMessage(*faces.OutsideIndex));
    }
    const std::span vertices(mesh.Vertices.Data(), static_cast<size_t>(mesh.Vertices.Count()));
    if (KeepFiniteFaces(vertices, faces) && !notFinite_) {
      notFinite_ = true;
      ui_.ShowMessage(NotFiniteFacesMessage(ExportedName(mesh.Name)));
    }
    return faces;
  }

 private:
  UserInteraction& ui_;
  bool outside_ = false;
  bool notFinite_ = false;
};

}  // namespace

GltfScene BuildGltfScene(std::span<const ExportSource* const> models, UserInteraction& ui) {
  GltfScene scene;
  scene.Json["asset"] = {{"version", "2.0"}, {"generator", "Karvelo"}};
  scene.Json["scene"] = 0;
  // Every part in place from the start: a reference into the object stays
  // valid only while no key is added.
  for (const char* part : kParts) scene.Json[part] = nlohmann::ordered_json::array();
  NodeNames names;
  GltfTextures textures(scene);
  nlohmann::ordered_json roots = nlohmann::ordered_json::array();
  size_t paintjobs = 0;
  bool any = false;
  FaceReports reports(ui);
  for (const ExportSource* source : models) {
    ModelBuilder builder(*source, scene, names, textures);
    const C3DModel& model = source->Model;
    for (int i = 0; i < model.Meshes.Count(); ++i) {
      const CMesh& mesh = model.Meshes.Unchecked(i);
      if (!IsMeshShown(&source->Exported, i)) {
        builder.LeaveOut(i, mesh);
        continue;
      }
      const CMeshFaces faces = reports.ExportedFaces(mesh);
      if (faces.Runs.empty()) {
        builder.LeaveOut(i, mesh);
        continue;
      }
      builder.AddMesh(i, mesh, faces);
      any = true;
    }
    builder.FinishRoots(roots);
    paintjobs = std::max(paintjobs, source->Paintjobs.size());
  }
  if (!any) throw KarveloError(kNothingToExport);
  scene.Json["scenes"] = {{{"nodes", roots}}};
  AddVariants(scene, paintjobs);
  // glTF allows no empty lists.
  for (const char* part : kParts)
    if (scene.Json[part].empty()) scene.Json.erase(part);
  RequireFiniteNumbers(scene.Json);
  return scene;
}

GltfScene BuildGltfScene(const ExportSource& model, UserInteraction& ui) {
  const ExportSource* const models[] = {&model};
  return BuildGltfScene(models, ui);
}
