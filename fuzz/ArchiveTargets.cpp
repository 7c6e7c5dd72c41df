// The ZIP directory reader, sub-archives and extraction as fuzz targets.
#include <memory>
#include <string>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/Text.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

namespace {

std::shared_ptr<const std::vector<uint8_t>> Shared(const std::vector<uint8_t>& bytes) {
  return std::make_shared<const std::vector<uint8_t>>(bytes);
}

// Every mask tried on its own, without the prepared set's shortcuts.
bool Listed(const std::string& name, const MaskList& masks, MaskKind kind) {
  // Both sides are raised to upper case, so case never decides a match; an empty list matches
  // nothing.
  for (const std::string& mask : masks) {
    const bool matches = kind == MaskKind::Wildcards
                             ? CompareString(AsciiUpper(name), AsciiUpper(mask))
                             : AsciiUpper(mask) == AsciiUpper(name);
    if (matches) return true;
  }
  return false;
}

// The compressed bytes of an entry; none for one whose local header is
// missing or whose data runs past the end of the file.
uint64_t DataSize(const TMyZIP& archive, size_t index) {
  const TZipFileHeader& header = archive.FileHeaders()[index];
  const ArchivePiece piece = archive.Read(header.LocalHeaderOffset, 30);
  const std::span<const uint8_t> local = piece.Bytes();
  // The size is tested first, so the signature bytes are read only from a full 30-byte header.
  if (local.size() != 30 || local[0] != 'P' || local[1] != 'K' || local[2] != 3 || local[3] != 4)
    return 0;
  // The name and extra field lengths are little-endian: a name of 8 bytes and an extra length
  // stored as 44, 1 give 30 + 8 + 300 = 338.
  const uint64_t headerSize = 30 + (local[26] | local[27] << 8) + (local[28] | local[29] << 8);
  const uint64_t room = archive.Size() - header.LocalHeaderOffset;
  // Subtracting only after the first test keeps the unsigned room from wrapping: with 100 bytes of
  // room and 80 of data, a 38-byte header exceeds the 20 left, and the entry counts as 0.
  if (header.CompressedSize > room || headerSize > room - header.CompressedSize) return 0;
  return header.CompressedSize;
}

void CheckSubArchive(const TMyZIP& archive, const MaskList& masks, MaskKind kind) {
  const SubArchive sub = BuildSubArchive(archive, masks, kind);
  uint64_t selected = 0;
  for (size_t i = 0; i < sub.Entries().size(); ++i) {
    const size_t index = sub.Entries()[i];
    FuzzCheck(index < archive.FileHeaders().size(), "a sub-archive holds entries of its archive");
    // Strictly rising indices also rule out an entry listed twice, which would count its data
    // twice below.
    FuzzCheck(i == 0 || sub.Entries()[i - 1] < index, "a sub-archive keeps the directory order");
    FuzzCheck(Listed(archive.FileHeaders()[index].FileName, masks, kind),
              "a sub-archive holds only entries on the list");
    selected += DataSize(archive, index);
  }
  // Entries that claim the same bytes can push the sum over: two of 60 bytes in a 100-byte file
  // make 120.
  FuzzCheck(selected <= archive.Size(),
            "the entries of a sub-archive together take no more than the file");
}

}  // namespace

void FuzzZipDirectory(FuzzInput data) {
  TMyZIP archive;
  archive.OpenBytes(Shared({data.begin(), data.end()}));
  MaskList names;
  for (const TZipFileHeader& header : archive.FileHeaders()) {
    const std::string upper = AsciiUpper(header.FileName);
    FuzzCheck(CompareString(upper, upper), "a name taken as a mask matches itself");
    FuzzCheck(header.FileName.size() <= 255, "stored names are cut at 255 bytes");
    // The first three names are enough for the literal check, repeats included; without entries
    // the list stays empty, and the sub-archive must then be empty too.
    if (names.size() < 3) names.push_back(header.FileName);
  }
  // The masks the load uses: everything, transforms and geometry, literal names.
  CheckSubArchive(archive, {"*"}, MaskKind::Wildcards);
  CheckSubArchive(archive, {"*.mtx", "geometry/*.pkg"}, MaskKind::Wildcards);
  CheckSubArchive(archive, names, MaskKind::Literal);
}

void FuzzZipExtract(FuzzInput data) {
  TMyZIP archive;
  archive.OpenBytes(Shared({data.begin(), data.end()}));
  const SubArchive subArchive = BuildSubArchive(archive, {"*"});
  for (const char* mask : {"*", "geometry/*.pkg"}) {
    const StreamPtr entry = ExtractFirstMatching(subArchive, mask);
    // A mask without a match may give a null stream, which passes.
    FuzzCheck(!entry || entry->Size() <= LoadLimits{}.MaxEntrySize, "no entry is over the limit");
  }
  const SubArchiveReader reader(subArchive);
  for (const TZipFileHeader& header : archive.FileHeaders()) {
    const StreamPtr once = reader.ExtractNamedEntry(header.FileName);
    // The name goes in as stored above and in upper case here, so the two lookups must agree
    // whatever the case, and on equal bytes when names repeat.
    const StreamPtr twice = ExtractNamedEntry(subArchive, AsciiUpper(header.FileName));
    FuzzCheck(once->Bytes() == twice->Bytes(), "both ways of lookup find the same entry");
    FuzzCheck(once->Size() <= LoadLimits{}.MaxEntrySize, "no entry is over the limit");
  }
}
