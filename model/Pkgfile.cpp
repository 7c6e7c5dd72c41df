/*
 * Turns the bytes of a geometry package into a tree of blocks, sections, strips, shaders and
 * cross-references, and writes such a tree back. CPKG::Read loops over blocks; a block reads its
 * header, picks a content type from its name and lets that content read itself, down to the
 * vertices and indices of a strip. One CPKGReading goes along the whole way, holding the record
 * budget and the choice between copying strips and pointing into the stream. Formats travel
 * downwards: the geometry block's VertexFormat is handed to a section and from there to its strips
 * before they read, because it decides how many bytes a vertex takes. The transform record at the
 * end stands apart and uses the stream alone.
 */
#include "model/Pkgfile.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Values are copied byte for byte; the files are little-endian.
static_assert(std::endian::native == std::endian::little);
// PlaceIndices counts in units of CPKGIndic while CPKGStrip::Index steps by uint16_t, so padding
// in the struct would make the two disagree as well as spoil the bulk copy.
static_assert(sizeof(CPKGIndic) == sizeof(uint16_t), "indices are copied as the file holds them");

namespace {

// Reads `count` elements of the format one by one, so a count beyond the
// data costs no more memory than the data itself. Only those `keep` takes
// become records of their own.
template <class T, class Keep>
bool ReadKept(CMemoryStream& stream, CPKGReading& reading, int32_t count, uint32_t format,
              CList<T>& list, Keep keep) {
  list.Clear();
  for (int32_t i = 0; i < count; ++i) {
    T item;
    // Set before Read, since the item needs the format to know the size of its vertices.
    item.Format = format;
    if (!item.Read(stream, reading)) return false;
    if (!keep(item)) continue;
    // Charged after `keep`, so a passed-by item costs nothing. The item's own children were
    // charged inside its Read; they stay charged even if the item is then dropped.
    if (!reading.Take(1)) return false;
    list.Add(std::make_unique<T>(std::move(item)));
  }
  return true;
}

template <class T>
const uint8_t* Take(const uint8_t* bytes, T& value) {
  // File data has no alignment, so the value is copied out rather than read through a cast
  // pointer. Nothing here checks bounds: the caller must know that sizeof value bytes are there.
  std::memcpy(&value, bytes, sizeof value);
  return bytes + sizeof value;
}

template <class List>
void WriteList(CMemoryStream& stream, const List& list) {
  stream.WriteValue<int32_t>(list.Count());
  for (const auto& item : list) item.Write(stream);
}

bool ReadNonNegative(CMemoryStream& stream, int32_t& value) {
  // The value is stored before it is tested, so a negative count stays in the field when this
  // fails.
  return stream.ReadValue(value) && value >= 0;
}

// The parts the format selects, in file order; returns the next vertex's bytes.
template <class Vertex>
const uint8_t* TakeVertex(const uint8_t* bytes, uint32_t format, Vertex& vertex) {
  // The parts and their sizes must agree with VertexFileSize, which PlaceVertices uses to check
  // that the bytes exist. A part added in one place alone would make this read past the run or
  // lose step with the next vertex.
  if (format & kVertexPosition) bytes = Take(bytes, vertex.Position);
  if (format & kVertexNormal) bytes = Take(bytes, vertex.Normal);
  if (format & kVertexTexCoord) bytes = Take(bytes, vertex.TexCoord);
  return bytes;
}

// The run of a strip's vertices in the stream, which is passed by. Only as
// many as the bytes left hold are taken; fewer than claimed fail.
bool PlaceVertices(CMemoryStream& stream, int32_t count, CPKGVertexRun& run) {
  run.Count = 0;
  run.Bytes = nullptr;
  if (count <= 0) return true;
  const size_t size = VertexFileSize(run.Format);
  // Vertices of no bytes cost nothing to claim: more of them than bytes left
  // would let a tiny file fill the memory.
  if (size == 0 && static_cast<size_t>(count) > stream.Remaining()) return false;
  // With 32-byte vertices, a count of 10 and 100 bytes left, present is min(10, 3) = 3: the run
  // gets 3 vertices, the stream moves on by 96 bytes and the result is false.
  const size_t present =
      size == 0 ? static_cast<size_t>(count)
                : std::min(static_cast<size_t>(count), stream.Remaining() / size);
  run.Count = static_cast<int32_t>(present);
  // Taken before SetPosition below moves the stream past the run.
  if (present > 0) run.Bytes = stream.Bytes().data() + stream.Position();
  stream.SetPosition(stream.Position() + present * size);
  return present == static_cast<size_t>(count);
}

// The strip's vertices, decoded from their run of bytes.
bool ReadVertices(CMemoryStream& stream, int32_t count, uint32_t format,
                  CValueList<CPKGVertex>& vertices) {
  vertices.Clear();
  CPKGVertexRun run{format};
  const bool whole = PlaceVertices(stream, count, run);
  // Reserves for the vertices found, not for the claimed count, which may be far larger. A short
  // run is still decoded before false is returned.
  vertices.Reserve(static_cast<size_t>(run.Count));
  const uint8_t* bytes = run.Bytes;
  for (int32_t i = 0; i < run.Count; ++i) {
    CPKGVertex& vertex = vertices.Emplace();
    vertex.Format = format;
    bytes = TakeVertex(bytes, format, vertex);
  }
  return whole;
}

// The 16-bit indices as the file holds them, which the stream passes by.
bool PlaceIndices(CMemoryStream& stream, int32_t count, std::span<const uint8_t>& indices) {
  indices = {};
  if (count <= 0) return true;
  // A count of 5 with 7 bytes left gives min(5, 3) = 3 indices: a span of 6 bytes, the odd byte
  // left unread, and false.
  const size_t present =
      std::min(static_cast<size_t>(count), stream.Remaining() / sizeof(CPKGIndic));
  if (present > 0) indices = {stream.Bytes().data() + stream.Position(), present * sizeof(CPKGIndic)};
  stream.SetPosition(stream.Position() + indices.size());
  return present == static_cast<size_t>(count);
}

// The indices copied in one piece.
bool ReadIndices(CMemoryStream& stream, int32_t count, CValueList<CPKGIndic>& indices) {
  std::span<const uint8_t> placed;
  const bool whole = PlaceIndices(stream, count, placed);
  indices.Resize(placed.size() / sizeof(CPKGIndic));
  // An empty span may hold a null pointer, which memcpy does not allow even for zero bytes.
  if (!placed.empty()) std::memcpy(indices.Data(), placed.data(), placed.size());
  return whole;
}

// Both kinds of shader: the name, the colours in file order, then Value.
template <class Colours>
bool ReadShaderRecord(CMemoryStream& stream, CString& name, Colours& colours, float& value) {
  if (!name.Read(stream)) return false;
  for (auto& colour : colours) {
    if (!stream.ReadValue(colour)) return false;
  }
  return stream.ReadValue(value);
}

template <class Colours>
void WriteShaderRecord(CMemoryStream& stream, const CString& name, const Colours& colours,
                       float value) {
  name.Write(stream);
  for (const auto& colour : colours) stream.WriteValue(colour);
  stream.WriteValue(value);
}

// The fewest bytes a shader record of the kind takes: a name of no bytes.
size_t SmallestShaderRecord(int32_t kind) {
  // For a byte shader this is 1 + 3 * 4 + 4 = 17 bytes.
  const size_t colours = kind == kByteShader ? sizeof(CIntPKGShader::Colours)
                                              : sizeof(CFloatPKGShader::Colours);
  return 1 + colours + sizeof(float);
}

}  // namespace

// This is the stride of a vertex run, used both to place vertices and to write them back. With a
// Vec3 of 12 bytes, the default format takes 12 + 12 + 8 = 32.
size_t VertexFileSize(uint32_t format) {
  size_t size = 0;
  if (format & kVertexPosition) size += sizeof(Vec3);
  if (format & kVertexNormal) size += sizeof(Vec3);
  if (format & kVertexTexCoord) size += 2 * sizeof(float);
  return size;
}

CPKGReading::CPKGReading(bool inPlace, const LoadLimits& limits)
    : inPlace_(inPlace), limit_(limits.MaxPkgRecords) {}

bool CPKGReading::Take(int64_t count) {
  // Compared by subtraction so that a huge count cannot overflow the sum. A refused request takes
  // nothing: with a limit of 100 and 98 taken, Take(3) fails and leaves 98, and Take(2) would
  // still succeed.
  if (count <= limit_ - taken_) {
    taken_ += count;
    return true;
  }
  return Refuse("The geometry file has more than " + std::to_string(limit_) +
                " blocks, sections, strips, shaders and cross-references; the viewer reads at most "
                "that many.");
}

bool CPKGReading::Refuse(const std::string& reason) {
  if (refusal_.empty()) refusal_ = reason;
  return false;
}

CString::CString(std::string_view bytes) : bytes_(bytes.substr(0, 255)) {}

bool CString::Read(CMemoryStream& stream) {
  uint8_t length = 0;
  if (!stream.ReadValue(length)) return false;
  // The full length is kept, zeros included, so Write gives back the same length byte even where
  // Text() is shorter. A length of 0 is a valid, empty name.
  bytes_.assign(length, '\0');
  return length == 0 || stream.ReadExact(bytes_.data(), length);
}

void CString::Write(CMemoryStream& stream) const {
  // The cast loses nothing: the constructor cuts at 255 bytes, and Read takes its length from one
  // byte.
  stream.WriteValue(static_cast<uint8_t>(bytes_.size()));
  stream.WriteString(bytes_);
}

// ReadVertices decodes through TakeVertex instead, so a change to the parts or their order has to
// be made in both.
bool CPKGVertex::Read(CMemoryStream& stream) {
  if ((Format & kVertexPosition) && !stream.ReadValue(Position)) return false;
  if ((Format & kVertexNormal) && !stream.ReadValue(Normal)) return false;
  if ((Format & kVertexTexCoord) && !stream.ReadValue(TexCoord)) return false;
  return true;
}

// A vertex goes by its own Format, not the strip's. If it differs from the VertexFormat written
// for the block, a reader will step through the vertices with the wrong stride.
void CPKGVertex::Write(CMemoryStream& stream) const {
  if (Format & kVertexPosition) stream.WriteValue(Position);
  if (Format & kVertexNormal) stream.WriteValue(Normal);
  if (Format & kVertexTexCoord) stream.WriteValue(TexCoord);
}

// `out` must have room for Count vertices. An empty run leaves Bytes untouched, so it may be null.
void CPKGVertexRun::Decode(CVertex* out) const {
  const uint8_t* bytes = Bytes;
  for (int32_t i = 0; i < Count; ++i) bytes = TakeVertex(bytes, Format, out[i]);
}

bool CPKGStrip::Read(CMemoryStream& stream, CPKGReading& reading) {
  int32_t vertexCount = 0;
  if (!stream.ReadValue(PrimitiveType) || !stream.ReadValue(vertexCount)) return false;
  int32_t indexCount = 0;
  InPlace = reading.InPlace();
  if (InPlace) {
    PlacedVertices.Format = Format;
    // The order of the calls is the file's layout: the index count lies behind the vertices and
    // can be found only once they have been passed whole.
    return PlaceVertices(stream, vertexCount, PlacedVertices) && stream.ReadValue(indexCount) &&
           PlaceIndices(stream, indexCount, PlacedIndices);
  }
  return ReadVertices(stream, vertexCount, Format, Vertices) && stream.ReadValue(indexCount) &&
         ReadIndices(stream, indexCount, Indices);
}

int32_t CPKGStrip::IndexCount() const {
  return InPlace ? static_cast<int32_t>(PlacedIndices.size() / sizeof(CPKGIndic)) : Indices.Count();
}

uint16_t CPKGStrip::Index(int32_t i) const {
  // Neither branch checks the range; i must be from 0 to IndexCount() - 1.
  if (!InPlace) return Indices.Unchecked(i).Value;
  uint16_t value = 0;
  // Index 3 lies at byte 6 of the placed bytes, at an address that may be odd, hence the copy.
  Take(PlacedIndices.data() + static_cast<size_t>(i) * sizeof value, value);
  return value;
}

void CPKGStrip::Write(CMemoryStream& stream) const {
  stream.WriteValue(PrimitiveType);
  if (!InPlace) {
    WriteList(stream, Vertices);
    WriteList(stream, Indices);
    return;
  }
  const size_t vertexBytes =
      static_cast<size_t>(PlacedVertices.Count) * VertexFileSize(PlacedVertices.Format);
  // Same layout as the copied form above: a count, its vertices, a count, its indices.
  stream.WriteValue<int32_t>(PlacedVertices.Count);
  stream.Write(std::span<const uint8_t>(PlacedVertices.Bytes, vertexBytes));
  stream.WriteValue<int32_t>(IndexCount());
  stream.Write(PlacedIndices);
}

bool CPKGSection::Read(CMemoryStream& stream, CPKGReading& reading) {
  int32_t stripCount = 0;
  if (!stream.ReadValue(stripCount) || !stream.ReadValue(ShaderIndex)) return false;
  // Strips may end up shorter than stripCount: of 3 strips with one empty, 2 are kept and 2
  // records taken. Write then puts out the kept number.
  return ReadKept(stream, reading, stripCount, Format, Strips, [](const CPKGStrip& strip) {
    return strip.VertexCount() > 0 || strip.IndexCount() > 0;
  });
}

void CPKGSection::Write(CMemoryStream& stream) const {
  stream.WriteValue<int32_t>(Strips.Count());
  stream.WriteValue(ShaderIndex);
  for (const CPKGStrip& strip : Strips) strip.Write(stream);
}

bool CPKGFileData_HKLVL::Read(CMemoryStream& stream, CPKGReading& reading) {
  // The block's header has already been read, so PlacedContent starts at the section count and
  // leaves out tag, name and size.
  const size_t start = stream.Position();
  int32_t sectionCount = 0;
  int32_t repeatedCount = 0;
  // VertexFormat must be known before the sections are read. repeatedCount is read just to get
  // past its bytes; its value is not compared with sectionCount.
  if (!ReadNonNegative(stream, sectionCount) || !ReadNonNegative(stream, VertexCount) ||
      !ReadNonNegative(stream, IndexCount) || !stream.ReadValue(repeatedCount) ||
      !stream.ReadValue(VertexFormat)) {
    return false;
  }
  // A negative shader index ends the import of the block, so such a section
  // is kept even without strips.
  const bool read = ReadKept(stream, reading, sectionCount, VertexFormat, Sections,
                             [](const CPKGSection& section) {
                               return !section.Strips.Empty() || section.ShaderIndex < 0;
                             });
  if (read && reading.InPlace())
    PlacedContent = {stream.Bytes().data() + start, stream.Position() - start};
  return read;
}

void CPKGFileData_HKLVL::Write(CMemoryStream& stream) const {
  // For a block read in place, changes to Sections, the totals or VertexFormat do not reach the
  // output.
  if (!PlacedContent.empty()) {
    stream.Write(PlacedContent);
    return;
  }
  stream.WriteValue<int32_t>(Sections.Count());
  stream.WriteValue(VertexCount);
  stream.WriteValue(IndexCount);
  // Fills the place of the repeated count, which Read steps over.
  stream.WriteValue<int32_t>(Sections.Count());
  stream.WriteValue(VertexFormat);
  for (const CPKGSection& section : Sections) section.Write(stream);
}

bool CFloatPKGShader::Read(CMemoryStream& stream) {
  return ReadShaderRecord(stream, Name, Colours, Value);
}

void CFloatPKGShader::Write(CMemoryStream& stream) const {
  WriteShaderRecord(stream, Name, Colours, Value);
}

bool CIntPKGShader::Read(CMemoryStream& stream) {
  return ReadShaderRecord(stream, Name, Colours, Value);
}

void CIntPKGShader::Write(CMemoryStream& stream) const {
  WriteShaderRecord(stream, Name, Colours, Value);
}

std::unique_ptr<CPKGShader> MakeShader(int32_t kind) {
  if (kind == kByteShader) return std::make_unique<CIntPKGShader>();
  return std::make_unique<CFloatPKGShader>();
}

bool CPKGFileData_Shaders::Read(CMemoryStream& stream, CPKGReading& reading) {
  if (!stream.ReadValue(ShaderSetCount) || !stream.ReadValue(ShadersPerSet)) return false;
  // A ShaderSetCount of 0x83 gives kind 1, byte shaders, and 3 sets; with 10 shaders per set that
  // makes 30 records.
  ShaderKind = (ShaderSetCount >> 7) & 1;
  // Multiplied in 64 bits, as 127 sets of a large count overflow 32. A negative ShadersPerSet
  // becomes no records.
  const int64_t recordCount = std::max<int64_t>(0, int64_t{SetCount()} * ShadersPerSet);
  Shaders.Clear();
  const size_t fit = stream.Remaining() / SmallestShaderRecord(ShaderKind);
  if (static_cast<uint64_t>(recordCount) > fit) {
    return reading.Refuse("The shaders block claims " + std::to_string(recordCount) +
                          " shaders, but the " + std::to_string(stream.Remaining()) +
                          " bytes after it hold at most " + std::to_string(fit) + ".");
  }
  // The whole claim is charged before the first shader is made, and stays charged if the loop
  // stops early.
  if (!reading.Take(recordCount)) return false;
  for (int64_t i = 0; i < recordCount; ++i) {
    std::unique_ptr<CPKGShader> shader = MakeShader(ShaderKind);
    // The check above assumes empty names, so the data can still run out here. Five byte shaders
    // pass it with 100 bytes left, but with 10-byte names they take 27 each: three are read and
    // the fourth ends the loop.
    if (!shader->Read(stream)) break;
    Shaders.Add(std::move(shader));
  }
  return true;
}

void CPKGFileData_Shaders::Write(CMemoryStream& stream) const {
  // Both counts are written as stored, not taken from the list. Whoever adds or removes shaders
  // must keep SetCount() * ShadersPerSet equal to Shaders.Count(), and bit 7 in line with their
  // kind.
  stream.WriteValue(ShaderSetCount);
  stream.WriteValue(ShadersPerSet);
  for (const CPKGShader& shader : Shaders) shader.Write(stream);
}

bool CPKGFileData_Offset::Read(CMemoryStream& stream, CPKGReading&) {
  return stream.ReadValue(Offset);
}

void CPKGFileData_Offset::Write(CMemoryStream& stream) const { stream.WriteValue(Offset); }

bool CPKGFileData_Xref_Item::Read(CMemoryStream& stream) {
  return stream.ReadValue(Matrix) && stream.ReadValue(Name);
}

void CPKGFileData_Xref_Item::Write(CMemoryStream& stream) const {
  stream.WriteValue(Matrix);
  stream.WriteValue(Name);
}

bool CPKGFileData_Xref::Read(CMemoryStream& stream, CPKGReading& reading) {
  int32_t count = 0;
  if (!stream.ReadValue(count)) return false;
  Items.Clear();
  if (count <= 0) return true;
  // More items than the bytes left hold end inside the data: damaged.
  if (static_cast<size_t>(count) > stream.Remaining() / CPKGFileData_Xref_Item::kSize) return false;
  // Comes after the size check, so a count the data cannot hold fails as damage, without a refusal
  // message.
  if (!reading.Take(count)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!Items.Emplace().Read(stream)) return false;
  return true;
}

void CPKGFileData_Xref::Write(CMemoryStream& stream) const { WriteList(stream, Items); }

std::unique_ptr<CPKGFileData> MakeFileData(const std::string& name) {
  if (name == "shaders") return std::make_unique<CPKGFileData_Shaders>();
  if (name == "offset") return std::make_unique<CPKGFileData_Offset>();
  if (name == "xrefs") return std::make_unique<CPKGFileData_Xref>();
  // Any other name is read as geometry, including "Shaders" with a capital.
  return std::make_unique<CPKGFileData_HKLVL>();
}

bool CPKGFile::Read(CMemoryStream& stream, CPKGReading& reading) {
  if (!stream.ReadValue(Tag) || !Name.Read(stream) || !stream.ReadValue(Size)) return false;
  Data = MakeFileData(Name.Text());
  // Size does not bound this read. The next block starts where the content stops, so a content
  // type that reads too few or too many bytes throws off the blocks behind it.
  return Data->Read(stream, reading);
}

void CPKGFile::Write(CMemoryStream& stream) const {
  stream.WriteValue(Tag);
  Name.Write(stream);
  // Written as stored; FillBlockFields sets it from the content beforehand.
  stream.WriteValue(Size);
  if (Data) Data->Write(stream);
}

bool CPKG::Read(CMemoryStream& stream, CPKGReading& reading) {
  if (!stream.ReadValue(Magic) || Magic[3] != '3') return false;
  Files.Clear();
  for (;;) {
    auto file = std::make_unique<CPKGFile>();
    // The normal end of the file also arrives here, as a tag that cannot be read. Since the result
    // is true either way, Refusal() is what tells a refused read apart. The block is charged last:
    // one section with two strips takes 2 + 1 + 1 = 4 records, so a budget of 3 drops the block
    // after its content was read.
    if (!file->Read(stream, reading) || !reading.Take(1)) return true;
    Files.Add(std::move(file));
  }
}

bool CPKG::Read(CMemoryStream& stream) {
  // Local to this call, so the reason for a refusal is lost with it; the caller just sees the
  // blocks read before.
  CPKGReading reading;
  return Read(stream, reading);
}

void CPKG::Write(CMemoryStream& stream) const {
  stream.WriteValue(Magic);
  for (const CPKGFile& file : Files) file.Write(stream);
}

bool CMTX::Read(CMemoryStream& stream) {
  return stream.ReadValue(MinBound) && stream.ReadValue(MaxBound) &&
         stream.ReadValue(ThirdVector) && stream.ReadValue(Offset);
}

void CMTX::Write(CMemoryStream& stream) const {
  stream.WriteValue(MinBound);
  stream.WriteValue(MaxBound);
  stream.WriteValue(ThirdVector);
  stream.WriteValue(Offset);
}
