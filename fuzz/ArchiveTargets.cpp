// The ZIP directory reader, the sub-archive builder and extraction through
// libzip as fuzz targets.
#include <memory>
#include <vector>

#include "archive/Zipviewer.h"
#include "core/Text.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

namespace {

std::shared_ptr<const std::vector<uint8_t>> Shared(const std::vector<uint8_t>& bytes) {
  return std::make_shared<const std::vector<uint8_t>>(bytes);
}

bool Listed(const std::string& name, const MaskList& masks, MaskKind kind) {
  if (kind == MaskKind::Wildcards) return IsOnTheList(name, &masks);
  for (const std::string& mask : masks)
    if (AsciiUpper(mask) == AsciiUpper(name)) return true;
  return false;
}

void CheckSubArchive(const TMyZIP& archive, const MaskList& masks, MaskKind kind) {
  const StreamPtr sub = BuildSubArchive(archive, masks, kind);
  FuzzCheck(sub->Position() == 0, "a sub-archive is handed over at position 0");
  TMyZIP copy;
  copy.OpenBytes(Shared(sub->Bytes()));
  FuzzCheck(copy.FileHeaders().size() <= archive.FileHeaders().size(),
            "a sub-archive holds no more entries than its archive");
  for (const TZipFileHeader& header : copy.FileHeaders()) {
    FuzzCheck(Listed(header.FileName, masks, kind), "a sub-archive holds only entries on the list");
  }
  const StreamPtr again = BuildSubArchive(copy, {"*"});
  FuzzCheck(again->Bytes() == sub->Bytes(), "copying a sub-archive whole changes nothing");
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
    if (names.size() < 3) names.push_back(header.FileName);
  }
  // The masks the load uses: everything, transforms and geometry, literal names.
  CheckSubArchive(archive, {"*"}, MaskKind::Wildcards);
  CheckSubArchive(archive, {"*.mtx", "geometry/*.pkg"}, MaskKind::Wildcards);
  CheckSubArchive(archive, names, MaskKind::Literal);
}

void FuzzZipExtract(FuzzInput data) {
  const CMemoryStream subArchive(std::vector<uint8_t>(data.begin(), data.end()));
  for (const char* mask : {"*", "geometry/*.pkg"}) {
    const StreamPtr entry = ExtractFirstMatching(subArchive, mask);
    FuzzCheck(!entry || entry->Size() <= kMaxEntrySize, "no entry is over kMaxEntrySize");
  }
  TMyZIP archive;
  archive.OpenBytes(Shared(subArchive.Bytes()));
  const SubArchiveReader reader(subArchive);
  for (const TZipFileHeader& header : archive.FileHeaders()) {
    const StreamPtr once = reader.ExtractNamedEntry(header.FileName);
    const StreamPtr twice = ExtractNamedEntry(subArchive, AsciiUpper(header.FileName));
    FuzzCheck(once->Bytes() == twice->Bytes(), "both ways of lookup find the same entry");
    FuzzCheck(once->Size() <= kMaxEntrySize, "no entry is over kMaxEntrySize");
  }
}
