/*
 * Merges new entries with an optional base archive into one zip, on disk or in memory. Both
 * writers go through AddEntries, then Close the output.
 */
#include "pack/ArchiveOutput.h"

#include <map>
#include <memory>

#include "archive/ZipOutput.h"
#include "core/Text.h"

namespace {

// The base's entries in their order, each replaced by the entry of the same
// name when there is one, then the other entries.
void AddEntries(ZipOutput& archive, const std::vector<PackEntry>& entries, const ZipInput* base) {
  std::map<std::string, const PackEntry*> replacing;
  // emplace keeps the first of several entries whose names differ only in case; later ones are not
  // written.
  for (const PackEntry& entry : entries) replacing.emplace(AsciiLower(entry.Name), &entry);
  if (base) {
    for (uint64_t i = 0; i < base->Count(); ++i) {
      const auto found = replacing.find(AsciiLower(base->Name(i)));
      if (found == replacing.end()) {
        archive.Copy(*base, i);
      } else if (found->second) {
        if (!found->second->Removed) archive.Add(found->second->Name, found->second->Bytes);
        // Null also marks a removed entry as dealt with, and a second base entry of that name is
        // then dropped, not copied.
        found->second = nullptr;  // written
      }
    }
  }
  for (const PackEntry& entry : entries) {
    const auto found = replacing.find(AsciiLower(entry.Name));
    // Skips what took a base entry's place, later duplicates, and removals that matched nothing in
    // the base.
    if (found->second != &entry || entry.Removed) continue;
    archive.Add(entry.Name, entry.Bytes);
    found->second = nullptr;
  }
}

}  // namespace

void WritePackedArchive(const std::string& path, const std::vector<PackEntry>& entries,
                        const std::string& basePath) {
  const std::unique_ptr<ZipInput> base = basePath.empty() ? nullptr : std::make_unique<ZipInput>(basePath);
  ZipOutput archive(path);
  AddEntries(archive, entries, base.get());
  // Reached only when every entry went in: an exception above skips it.
  archive.Close();
}

std::vector<uint8_t> PackedArchiveBytes(const std::vector<PackEntry>& entries) {
  ZipOutput archive;
  AddEntries(archive, entries, nullptr);
  return archive.Close();
}
