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

bool Listed(const std::string& name, const MaskList& masks, MaskKind kind) {
  if (kind == MaskKind::Wildcards) return IsOnTheList(name, &masks);
  for (const std::string& mask : masks)
    if (AsciiUpper(mask) == AsciiUpper(name)) return true;
  return false;
}

// The compressed bytes of an entry; none for one that cannot be located.
uint64_t DataSize(const TMyZIP& archive, size_t index) {
  const auto data = archive.EntryData(index);
  return data ? data->Bytes().size() : 0;
}

void CheckSubArchive(const TMyZIP& archive, const MaskList& masks, MaskKind kind) {
  const SubArchive sub = BuildSubArchive(archive, masks, kind);
  uint64_t selected = 0;
  for (size_t i = 0; i < sub.Entries().size(); ++i) {
    const size_t index = sub.Entries()[i];
    FuzzCheck(index < archive.FileHeaders().size(), "a sub-archive holds entries of its archive");
    FuzzCheck(i == 0 || sub.Entries()[i - 1] < index, "a sub-archive keeps the directory order");
    FuzzCheck(Listed(archive.FileHeaders()[index].FileName, masks, kind),
              "a sub-archive holds only entries on the list");
    selected += DataSize(archive, index);
  }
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
