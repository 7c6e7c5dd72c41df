#include "export/GltfScene.h"

#include <map>

#include "export/GltfBuffer.h"
#include "export/GltfMaterials.h"
#include "model/FaceRuns.h"
#include "core/NameText.h"

namespace {

// Only what differs from glTF's defaults is written.
void Place(tinygltf::Node& node, const CTransformation& t) {
  const PlacementParts parts = PlacementPartsOf(t);
  if (parts.Translation != Vec3{0, 0, 0})
    node.translation.assign(parts.Translation.begin(), parts.Translation.end());
  if (parts.Rotation != std::array<double, 4>{0, 0, 0, 1})
    node.rotation.assign(parts.Rotation.begin(), parts.Rotation.end());
  if (parts.Scale != std::array<double, 3>{1, 1, 1})
    node.scale.assign(parts.Scale.begin(), parts.Scale.end());
}

tinygltf::Mesh MeshOf(const CMesh& mesh, const CMeshFaces& faces, GltfBuffer& buffer,
                      GltfMaterials& materials) {
  tinygltf::Mesh out;
  out.name = PkgNameText(mesh.Name);
  const std::span vertices(mesh.Vertices.Data(), static_cast<size_t>(mesh.Vertices.Count()));
  const std::map<std::string, int> attributes = buffer.AddVertices(vertices);
  for (const CFaceRun& run : faces.Runs) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes = attributes;
    primitive.indices = buffer.AddIndices(
        std::span(faces.Corners).subspan(run.FirstCorner, run.CornerCount), vertices.size());
    primitive.material = materials.For(run.Material);
    out.primitives.push_back(primitive);
  }
  return out;
}

}  // namespace

GltfScene BuildGltfScene(const C3DModel& model, const MeshFlags& exported,
                         const MaterialPictures& pictures, UserInteraction& ui) {
  GltfScene scene;
  tinygltf::Model& out = scene.Model;
  out.asset.version = "2.0";
  out.asset.generator = "Karvelo";
  GltfBuffer buffer(out);
  GltfMaterials materials(model, pictures, scene);
  tinygltf::Scene nodes;
  bool reported = false;
  for (int i = 0; i < model.Meshes.Count(); ++i) {
    if (!IsMeshShown(&exported, i)) continue;
    const CMesh& mesh = model.Meshes.Unchecked(i);
    const CMeshFaces faces = ArrangeFaces(mesh);
    if (faces.OutsideIndex && !reported) {
      reported = true;
      ui.ShowMessage(mesh.Vertices.BoundsMessage(*faces.OutsideIndex));
    }
    if (faces.Runs.empty()) continue;
    out.meshes.push_back(MeshOf(mesh, faces, buffer, materials));
    tinygltf::Node node;
    node.name = PkgNameText(mesh.Name);
    node.mesh = static_cast<int>(out.meshes.size() - 1);
    Place(node, mesh.Transformation);
    out.nodes.push_back(node);
    nodes.nodes.push_back(static_cast<int>(out.nodes.size() - 1));
  }
  // A scene without nodes would be written as null, which readers refuse;
  // a file with no scene at all is valid.
  if (!nodes.nodes.empty()) {
    out.scenes.push_back(nodes);
    out.defaultScene = 0;
  }
  return scene;
}
