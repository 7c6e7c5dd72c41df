// Extraction from sub-archives, and the archive operations that combine it
// with selecting entries.

#include "archive/Zipviewer.h"
#include "core/Text.h"

namespace {

// Names are compared in upper case, as the mask matching does.
template <class Matches>
StreamPtr ExtractFirst(const SubArchive& subArchive, const Matches& matches,
                       uint64_t wanted = kWholeEntry) {
  const TMyZIP& archive = subArchive.Archive();
  // The first match in the order of Entries decides: its result is returned as it is and later
  // matches are not tried.
  for (const size_t i : subArchive.Entries())
    if (matches(AsciiUpper(archive.FileHeaders()[i].FileName)))
      return ExtractEntry(archive, i, wanted);
  return nullptr;
}

// Turns null into an empty stream, so callers can read the result without a null check.
StreamPtr EmptyIfNothing(StreamPtr stream) {
  return stream ? std::move(stream) : std::make_unique<CMemoryStream>();
}

}  // namespace

StreamPtr ExtractEntry(const TMyZIP& archive, size_t index, uint64_t wanted) {
  return archive.ReadEntry(index, wanted);
}

SubArchiveReader::SubArchiveReader(const SubArchive& subArchive) : archive_(subArchive.Archive()) {
  // emplace leaves an existing key alone, so of names that differ only in case the first wins, as
  // in ExtractFirst. With "a.mtx" at index 3 and "A.MTX" at 7, the map keeps 3.
  for (const size_t i : subArchive.Entries())
    firstIndexByName_.emplace(AsciiUpper(archive_.FileHeaders()[i].FileName), i);
}

// Looks the name up in the map instead of scanning the entries. A name that is absent gives an
// empty stream, just as a null extraction does.
StreamPtr SubArchiveReader::ExtractNamedEntry(std::string_view name) const {
  const auto found = firstIndexByName_.find(AsciiUpper(name));
  if (found == firstIndexByName_.end()) return std::make_unique<CMemoryStream>();
  return EmptyIfNothing(ExtractEntry(archive_, found->second));
}

StreamPtr SubArchiveReader::CheckNamedEntry(std::string_view name, uint64_t kept) const {
  const auto found = firstIndexByName_.find(AsciiUpper(name));
  return EmptyIfNothing(found == firstIndexByName_.end()
                            ? nullptr
                            : archive_.CheckEntry(found->second, kept));
}

StreamPtr ExtractFirstMatching(const SubArchive& subArchive, std::string_view mask) {
  // The mask is raised once here, because ExtractFirst hands over names already in upper case.
  const std::string upperMask = AsciiUpper(mask);
  return ExtractFirst(subArchive,
                      [&](std::string_view name) { return CompareString(name, upperMask); });
}

// Compares whole names, so a * in the name is an ordinary character. Unlike ExtractNamedEntry, it
// returns null when nothing matches.
StreamPtr ExtractFirstNamed(const SubArchive& subArchive, std::string_view name,
                            uint64_t wanted) {
  const std::string upperName = AsciiUpper(name);
  return ExtractFirst(
      subArchive, [&](std::string_view entry) { return entry == upperName; }, wanted);
}

SubArchive BuildSubArchive(const TMyZIP& archive, const MaskList& masks, MaskKind kind) {
  // Built once, then asked about the headers that Select passes in.
  const MaskSet maskSet(masks, kind);
  return archive.Select(
      [&](const TZipFileHeader& header) { return maskSet.Matches(header.FileName); });
}

StreamPtr ExtractNamedEntry(const SubArchive& subArchive, std::string_view name,
                            uint64_t wanted) {
  return EmptyIfNothing(ExtractFirstNamed(subArchive, name, wanted));
}

// Narrows twice: the literal name picks the entries, then the first of them under geometry/ ending
// in .pkg is extracted. The result is null when either step finds nothing.
StreamPtr ExtractPkgEntry(const TMyZIP& archive, const std::string& entryName) {
  return ExtractFirstMatching(BuildSubArchive(archive, {entryName}, MaskKind::Literal),
                              "geometry/*.pkg");
}

SubArchive CollectMtxEntries(const TMyZIP& archive) { return BuildSubArchive(archive, {"*.mtx"}); }

// The name is relative to geometry/: "a.mtx" is sought as "GEOMETRY/A.MTX" once raised. A missing
// entry gives an empty stream.
StreamPtr ExtractMtxEntry(const SubArchive& transformEntries, const std::string& name,
                          uint64_t wanted) {
  return ExtractNamedEntry(transformEntries, "geometry/" + name, wanted);
}

SubArchive CollectEntriesContaining(const TMyZIP& archive, const std::string& text) {
  const std::string lowerText = AsciiLower(text);
  return archive.Select(
      [&](const TZipFileHeader& header) { return Contains(header.FileName, lowerText); });
}
