#pragma once
// What a pack does to the archive, told to the modder: a line per entry it
// writes anew, adds or removes, with the objects and why, and a line per
// thing of the file it leaves alone.

#include <string>
#include <vector>

struct PackChange {
  enum class Kind { Rewritten, Added, Removed };
  Kind What = Kind::Rewritten;
  std::string Entry;
  std::vector<std::string> Reasons;  // such as "object \"BODY_H\" reshaped"
};

struct PackReport {
  std::vector<PackChange> Changes;  // one per entry
  std::vector<std::string> Ignored;

  // Adds the reason to the entry's line (the name's case ignored), making
  // the line when the entry has none yet.
  void Add(PackChange::Kind what, const std::string& entry, const std::string& reason);
};

// "rewritten ENTRY: REASON; REASON", "added ...", "removed ...", then
// "ignored: ..." lines.
std::vector<std::string> ReportLines(const PackReport& report);
