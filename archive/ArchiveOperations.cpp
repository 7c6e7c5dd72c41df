// Extraction from sub-archives, and the archive operations that combine it
// with selecting entries.

#include "archive/InflateEntry.h"
#include "archive/Zipviewer.h"
#include "core/Text.h"

namespace {

// Names are compared in upper case, as the mask matching does.
template <class Matches>
StreamPtr ExtractFirst(const SubArchive& subArchive, const Matches& matches,
                       const LoadLimits& limits) {
  const TMyZIP& archive = subArchive.Archive();
  for (const size_t i : subArchive.Entries())
    if (matches(AsciiUpper(archive.FileHeaders()[i].FileName)))
      return ExtractEntry(archive, i, limits);
  return nullptr;
}

StreamPtr EmptyIfNothing(StreamPtr stream) {
  return stream ? std::move(stream) : std::make_unique<CMemoryStream>();
}

}  // namespace

StreamPtr ExtractEntry(const TMyZIP& archive, size_t index, const LoadLimits& limits) {
  const auto data = archive.EntryData(index);
  if (!data) return nullptr;
  auto bytes = InflateEntry(archive.FileHeaders()[index], *data, limits);
  if (!bytes) return nullptr;
  return std::make_unique<CMemoryStream>(std::move(*bytes));
}

SubArchiveReader::SubArchiveReader(const SubArchive& subArchive, const LoadLimits& limits)
    : archive_(subArchive.Archive()), limits_(limits) {
  for (const size_t i : subArchive.Entries())
    firstIndexByName_.emplace(AsciiUpper(archive_.FileHeaders()[i].FileName), i);
}

StreamPtr SubArchiveReader::ExtractNamedEntry(std::string_view name) const {
  const auto found = firstIndexByName_.find(AsciiUpper(name));
  if (found == firstIndexByName_.end()) return std::make_unique<CMemoryStream>();
  return EmptyIfNothing(ExtractEntry(archive_, found->second, limits_));
}

StreamPtr ExtractFirstMatching(const SubArchive& subArchive, std::string_view mask,
                               const LoadLimits& limits) {
  const std::string upperMask = AsciiUpper(mask);
  return ExtractFirst(
      subArchive, [&](std::string_view name) { return CompareString(name, upperMask); }, limits);
}

StreamPtr ExtractFirstNamed(const SubArchive& subArchive, std::string_view name,
                            const LoadLimits& limits) {
  const std::string upperName = AsciiUpper(name);
  return ExtractFirst(
      subArchive, [&](std::string_view entry) { return entry == upperName; }, limits);
}

SubArchive BuildSubArchive(const TMyZIP& archive, const MaskList& masks, MaskKind kind) {
  const MaskSet maskSet(masks, kind);
  return archive.Select(
      [&](const TZipFileHeader& header) { return maskSet.Matches(header.FileName); });
}

StreamPtr ExtractNamedEntry(const SubArchive& subArchive, std::string_view name,
                            const LoadLimits& limits) {
  return EmptyIfNothing(ExtractFirstNamed(subArchive, name, limits));
}

StreamPtr ExtractPkgEntry(const TMyZIP& archive, const std::string& entryName,
                          const LoadLimits& limits) {
  return ExtractFirstMatching(BuildSubArchive(archive, {entryName}, MaskKind::Literal),
                              "geometry/*.pkg", limits);
}

SubArchive CollectMtxEntries(const TMyZIP& archive) { return BuildSubArchive(archive, {"*.mtx"}); }

StreamPtr ExtractMtxEntry(const SubArchive& transformEntries, const std::string& name,
                          const LoadLimits& limits) {
  return ExtractNamedEntry(transformEntries, "geometry/" + name, limits);
}

SubArchive CollectEntriesContaining(const TMyZIP& archive, const std::string& text) {
  const std::string lowerText = AsciiLower(text);
  return archive.Select(
      [&](const TZipFileHeader& header) { return Contains(header.FileName, lowerText); });
}
