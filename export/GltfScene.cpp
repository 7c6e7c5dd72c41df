#include "export/GltfScene.h"

#include <cmath>
#include <map>
#include <numbers>

#include "export/GltfBuffer.h"
#include "export/GltfMaterials.h"
#include "model/FaceRuns.h"
#include "core/NameText.h"

namespace {

bool Exported(const std::vector<uint8_t>& flags, int mesh) {
  const auto at = static_cast<size_t>(mesh);
  return at >= flags.size() || flags[at] != 0;
}

// The same matrix as the view's: translate, turn about the axis, then scale
// uniformly and horizontally; glTF composes translation * rotation * scale.
void Place(tinygltf::Node& node, const CTransformation& t) {
  if (t.Translation != Vec3{0, 0, 0})
    node.translation.assign(t.Translation.begin(), t.Translation.end());
  if (t.Axis >= kAxisX && t.Axis <= kAxisZ && t.Angle != 0) {
    const double half = t.Angle * std::numbers::pi / 360.0;
    node.rotation = {0, 0, 0, std::cos(half)};
    node.rotation[static_cast<size_t>(t.Axis - kAxisX)] = std::sin(half);
  }
  const double across = double{t.Scale} * t.HorizontalScale;
  if (t.Scale != 1 || across != 1) node.scale = {across, t.Scale, across};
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

GltfScene BuildGltfScene(const C3DModel& model, const std::vector<uint8_t>& exported,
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
    if (!Exported(exported, i)) continue;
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
