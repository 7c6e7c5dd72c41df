// The ZIP directory reader, sub-archives and extraction as fuzz targets.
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

std::vector<uint8_t> BytesOf(const StreamPtr& entry) {
  return entry ? entry->Bytes() : std::vector<uint8_t>{};
}

void CheckSubArchive(const TMyZIP& archive, const MaskList& masks, MaskKind kind) {
  const SubArchive sub = BuildSubArchive(archive, masks, kind);
  CMemoryStream written;
  archive.Extract(masks, &written, kind);
  TMyZIP copy;
  copy.OpenBytes(Shared(written.Bytes()));
  FuzzCheck(copy.FileHeaders().size() == sub.Entries().size(),
            "a written sub-archive holds the entries selected");
  for (size_t i = 0; i < copy.FileHeaders().size(); ++i) {
    const size_t original = sub.Entries()[i];
    FuzzCheck(Listed(copy.FileHeaders()[i].FileName, masks, kind),
              "a sub-archive holds only entries on the list");
    FuzzCheck(BytesOf(ExtractEntry(copy, i)) == BytesOf(ExtractEntry(archive, original)),
              "an entry extracts alike from its archive and from a written sub-archive");
  }
  CMemoryStream again;
  copy.Extract({"*"}, &again);
  FuzzCheck(again.Bytes() == written.Bytes(), "copying a sub-archive whole changes nothing");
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
  TMyZIP archive;
  archive.OpenBytes(Shared({data.begin(), data.end()}));
  const SubArchive subArchive = BuildSubArchive(archive, {"*"});
  for (const char* mask : {"*", "geometry/*.pkg"}) {
    const StreamPtr entry = ExtractFirstMatching(subArchive, mask);
    FuzzCheck(!entry || entry->Size() <= LoadLimits{}.MaxEntrySize, "no entry is over the limit");
  }
  const SubArchiveReader reader(subArchive);
  for (const TZipFileHeader& header : archive.FileHeaders()) {
    const StreamPtr once = reader.ExtractNamedEntry(header.FileName);
    const StreamPtr twice = ExtractNamedEntry(subArchive, AsciiUpper(header.FileName));
    FuzzCheck(once->Bytes() == twice->Bytes(), "both ways of lookup find the same entry");
    FuzzCheck(once->Size() <= LoadLimits{}.MaxEntrySize, "no entry is over the limit");
  }
}
