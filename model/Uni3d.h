#pragma once
// The scene model: materials, meshes with vertices and triangles, and the
// placement of each mesh. All arithmetic is done in 32-bit floats.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/CList.h"

using Vec3 = std::array<float, 3>;

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3& operator+=(Vec3& a, const Vec3& b) { return a = a + b; }
using Colour4 = std::array<float, 4>;

struct CVertex {
  Vec3 Position{0, 0, 0};
  std::array<float, 2> TexCoord{0, 0};
  Vec3 Normal{0, 0, 0};
};

struct CFace {
  std::array<int32_t, 3> V{0, 0, 0};
  int32_t Material = 0;  // -1: no material
};

struct CMaterial {
  std::string Name;
  std::string TextureName;
  Colour4 Colour1{1, 1, 1, 1};  // the drawing colour
  Colour4 Colour2{1, 1, 1, 1};
  Colour4 Colour3{1, 1, 1, 1};
  // Kept only to write the shader back: the view does not use them.
  Colour4 ShaderColour4{0, 0, 0, 0};
  float ShaderValue = 0;
  bool ByteShader = false;
  CList<std::string> PaintjobNames;
};

enum AxisId : int32_t { kAxisX = 1, kAxisY = 2, kAxisZ = 3 };

// Drawing scales horizontally, then uniformly, then rotates, then translates.
struct CTransformation {
  Vec3 Translation{0, 0, 0};
  float HorizontalScale = 1.0f;
  float Scale = 1.0f;
  float Angle = 0.0f;  // degrees
  int32_t Axis = kAxisY;
};

class CMesh {
 public:
  explicit CMesh(const std::string& name);

  std::string Name;
  CVertex Origin;
  CTransformation Transformation;
  CListDebug<CVertex> Vertices;
  CValueList<CFace> Faces;

  // Also names the vertex list "Object:" + name + " vertex".
  void SetName(const std::string& name);
  // Shifts every vertex by Origin - newOrigin; with store, newOrigin becomes Origin.
  void MoveOrigin(const CVertex& newOrigin, bool store);
};

class C3DModel {
 public:
  CList<CMaterial> Materials;
  CList<CMesh> Meshes;

  // Moves every mesh's placement; vertices are not touched.
  void Translate(float dx, float dy, float dz);
  // The lower-cased TextureName of every material, by material index.
  std::vector<std::string> TextureNameList() const;
  void ClearMaterials() { Materials.Clear(); }
  void ClearMeshes() { Meshes.Clear(); }
  int PolygonCount() const;
  // The paintjobs the vehicle offers: its first material's paintjob names.
  int PaintjobCount() const;
};

CVertex PositionDifference(const CVertex& a, const CVertex& b);
void AddPosition(CVertex& target, const Vec3& v);
void CopyPosition(CVertex& target, const Vec3& v);
