#pragma once
// PKG3 geometry packages and MTX transform records, read into object trees
// and written back field by field.
//
// The bytes are untrusted. Every Read returns false when the data ends before
// its fields do, keeps what it read before that point, and never reserves
// memory from a count found in the file: lists take at most as many elements
// as the bytes left can hold, so a count larger than the data fails at the
// end of the data. What a read makes counts against its budget (CPKGReading)
// as it is read.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/LoadLimits.h"
#include "core/MemoryStream.h"
#include "model/CList.h"
#include "model/Uni3d.h"

// Vertex parts selected by a geometry block's VertexFormat, in file order.
inline constexpr uint32_t kVertexPosition = 0x2;
inline constexpr uint32_t kVertexNormal = 0x10;
inline constexpr uint32_t kVertexTexCoord = 0x100;
inline constexpr uint32_t kDefaultVertexFormat = kVertexPosition | kVertexNormal | kVertexTexCoord;

// Bytes one vertex of the format takes in the file; other bits add none.
size_t VertexFileSize(uint32_t format);

// How one file is read: strips in place or copied, and how many records it
// may make. A record is an object of its own in memory: a block, a section
// or strip that holds something, a shader, a cross-reference. Empty sections
// and strips add nothing to a model, so they are passed by and cost nothing.
// A read over the budget, or a count of shaders the bytes left cannot hold,
// stops as at damaged data, and Refusal says why.
class CPKGReading {
 public:
  explicit CPKGReading(bool inPlace = false, const LoadLimits& limits = {});

  // Set, strips keep where their vertices and indices lie in the stream
  // instead of copies; the stream's bytes must outlive them and stay put.
  bool InPlace() const { return inPlace_; }
  // Takes `count` more records; false, refused, when the budget has fewer.
  [[nodiscard]] bool Take(int64_t count);
  // Always false; the first reason is the one kept.
  bool Refuse(const std::string& reason);
  // Empty unless the read was refused.
  const std::string& Refusal() const { return refusal_; }

 private:
  bool inPlace_;
  int64_t limit_;
  int64_t taken_ = 0;
  std::string refusal_;
};

// One length byte, then that many bytes. The bytes are kept as read, with a
// zero after them; the text ends at the first zero.
class CString {
 public:
  CString() = default;
  // At most 255 bytes fit the length byte; more are cut off.
  explicit CString(std::string_view bytes);

  bool Read(CMemoryStream& stream);
  void Write(CMemoryStream& stream) const;

  std::string Text() const { return std::string(bytes_.c_str()); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct CPKGVertex {
  uint32_t Format = kDefaultVertexFormat;
  Vec3 Position{0, 0, 0};
  Vec3 Normal{0, 0, 0};
  std::array<float, 2> TexCoord{0, 0};

  // Reads only the parts Format selects; the others stay zero.
  bool Read(CMemoryStream& stream);
  void Write(CMemoryStream& stream) const;
};

struct CPKGIndic {
  uint16_t Value = 0;

  bool Read(CMemoryStream& stream) { return stream.ReadValue(Value); }
  void Write(CMemoryStream& stream) const { stream.WriteValue(Value); }
};

// Count vertices of the format, in the bytes the file holds them in.
struct CPKGVertexRun {
  uint32_t Format = kDefaultVertexFormat;
  int32_t Count = 0;
  const uint8_t* Bytes = nullptr;

  // All Count vertices into `out`, with the parts Format selects; the
  // others are left as they were.
  void Decode(CVertex* out) const;
};

struct CPKGStrip {
  uint32_t Format = kDefaultVertexFormat;
  int32_t PrimitiveType = 3;
  CValueList<CPKGVertex> Vertices;
  CValueList<CPKGIndic> Indices;
  // Read in place, the strip keeps where its vertices and indices lie in the
  // stream instead of copies, and Vertices and Indices stay empty.
  bool InPlace = false;
  CPKGVertexRun PlacedVertices;
  std::span<const uint8_t> PlacedIndices;  // 16 bits each, as the file holds them

  // Vertices and indices are read in bulk. A negative vertex or index count
  // reads no elements.
  bool Read(CMemoryStream& stream, CPKGReading& reading);
  // The copies, or, read in place, the vertices and indices as they lie in
  // the stream.
  void Write(CMemoryStream& stream) const;

  // Whether copied or in place.
  int32_t VertexCount() const { return InPlace ? PlacedVertices.Count : Vertices.Count(); }
  int32_t IndexCount() const;
  uint16_t Index(int32_t i) const;
};

struct CPKGSection {
  uint32_t Format = kDefaultVertexFormat;
  int32_t ShaderIndex = 0;
  CList<CPKGStrip> Strips;  // those that hold vertices or indices

  // A negative strip count reads no strips.
  bool Read(CMemoryStream& stream, CPKGReading& reading);
  void Write(CMemoryStream& stream) const;
};

enum PkgContentKind : int32_t { kPkgGeometry = 0, kPkgShaders = 1, kPkgOffset = 2, kPkgXrefs = 3 };

class CPKGFileData {
 public:
  explicit CPKGFileData(int32_t kind) : Kind(kind) {}
  virtual ~CPKGFileData() = default;
  virtual bool Read(CMemoryStream& stream, CPKGReading& reading) = 0;
  virtual void Write(CMemoryStream& stream) const = 0;

  const int32_t Kind;
};

// The geometry of one object.
class CPKGFileData_HKLVL : public CPKGFileData {
 public:
  CPKGFileData_HKLVL() : CPKGFileData(kPkgGeometry) {}
  // Negative section, vertex-total or index-total counts fail. Sections
  // without strips are passed by, unless their shader index is negative,
  // which the import refuses.
  bool Read(CMemoryStream& stream, CPKGReading& reading) override;
  // Read in place, the block writes the bytes it was read from.
  void Write(CMemoryStream& stream) const override;

  int32_t VertexCount = 0;
  int32_t IndexCount = 0;
  uint32_t VertexFormat = kDefaultVertexFormat;
  CList<CPKGSection> Sections;
  std::span<const uint8_t> PlacedContent;  // read in place: the block's content
};

enum PkgShaderKind : int32_t { kFloatShader = 0, kByteShader = 1 };

class CPKGShader {
 public:
  explicit CPKGShader(int32_t kind) : Kind(kind) {}
  virtual ~CPKGShader() = default;
  virtual bool Read(CMemoryStream& stream) = 0;
  virtual void Write(CMemoryStream& stream) const = 0;

  const int32_t Kind;
  CString Name;
};

class CFloatPKGShader : public CPKGShader {
 public:
  CFloatPKGShader() : CPKGShader(kFloatShader) {}
  bool Read(CMemoryStream& stream) override;
  void Write(CMemoryStream& stream) const override;

  std::array<Colour4, 4> Colours{};
  float Value = 0;
};

class CIntPKGShader : public CPKGShader {
 public:
  CIntPKGShader() : CPKGShader(kByteShader) {}
  bool Read(CMemoryStream& stream) override;
  void Write(CMemoryStream& stream) const override;

  std::array<std::array<uint8_t, 4>, 3> Colours{};
  float Value = 0;
};

// A byte shader for kByteShader, a float shader otherwise.
std::unique_ptr<CPKGShader> MakeShader(int32_t kind);

// One shader set per paintjob, set after set.
class CPKGFileData_Shaders : public CPKGFileData {
 public:
  CPKGFileData_Shaders() : CPKGFileData(kPkgShaders) {}
  // More records than the bytes left can hold are refused. A record cut
  // short ends the block but the block still counts as read, with the
  // shaders before it.
  bool Read(CMemoryStream& stream, CPKGReading& reading) override;
  void Write(CMemoryStream& stream) const override;

  int32_t SetCount() const { return ShaderSetCount & 0x7F; }

  int32_t ShaderSetCount = 0;  // bits 0-6: sets; bit 7: byte shaders
  int32_t ShadersPerSet = 0;
  int32_t ShaderKind = kByteShader;
  CList<CPKGShader> Shaders;
};

class CPKGFileData_Offset : public CPKGFileData {
 public:
  CPKGFileData_Offset() : CPKGFileData(kPkgOffset) {}
  bool Read(CMemoryStream& stream, CPKGReading& reading) override;
  void Write(CMemoryStream& stream) const override;

  Vec3 Offset{0, 0, 0};
};

struct CPKGFileData_Xref_Item {
  static constexpr size_t kSize = 4 * sizeof(Vec3) + 32;

  std::array<Vec3, 4> Matrix{};
  std::array<char, 32> Name{};  // padded with zero bytes

  bool Read(CMemoryStream& stream);
  void Write(CMemoryStream& stream) const;
};

class CPKGFileData_Xref : public CPKGFileData {
 public:
  CPKGFileData_Xref() : CPKGFileData(kPkgXrefs) {}
  bool Read(CMemoryStream& stream, CPKGReading& reading) override;
  void Write(CMemoryStream& stream) const override;

  CList<CPKGFileData_Xref_Item> Items;
};

// The content a block name stands for; the three words match with case.
std::unique_ptr<CPKGFileData> MakeFileData(const std::string& name);

class CPKGFile {
 public:
  bool Read(CMemoryStream& stream, CPKGReading& reading);
  void Write(CMemoryStream& stream) const;

  std::array<char, 4> Tag{'F', 'I', 'L', 'E'};  // not tested
  CString Name;
  uint32_t Size = 0;  // kept, but blocks are found by reading their content
  std::unique_ptr<CPKGFileData> Data;
};

class CPKG {
 public:
  // False only when the magic is missing or does not end in '3'. Reading
  // stops at the first block that cannot be read whole, or that the reading
  // refuses, which is dropped.
  bool Read(CMemoryStream& stream, CPKGReading& reading);
  // Copies, within the viewer's own limits.
  bool Read(CMemoryStream& stream);
  void Write(CMemoryStream& stream) const;

  std::array<char, 4> Magic{'P', 'K', 'G', '3'};
  CList<CPKGFile> Files;
};

// An object's transform file: four vectors, of which only Offset, where the
// object's origin lies on the model, is used.
struct CMTX {
  static constexpr size_t kSize = 48;

  Vec3 MinBound{0, 0, 0};
  Vec3 MaxBound{0, 0, 0};
  Vec3 ThirdVector{0, 0, 0};  // meaning unknown
  Vec3 Offset{0, 0, 0};

  // False as soon as a vector cannot be read whole; a vector read in part
  // keeps the bytes that arrived, the later ones stay as they were. So a
  // false result means Offset was not read.
  bool Read(CMemoryStream& stream);
  void Write(CMemoryStream& stream) const;
};
