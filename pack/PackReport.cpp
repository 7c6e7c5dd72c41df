/*
 * Gathers what a pack did to each archive entry and words it as lines for the user, changes first
 * and ignored items after them.
 */
#include "pack/PackReport.h"

#include <algorithm>

#include "core/Text.h"

void PackReport::Add(PackChange::Kind what, const std::string& entry, const std::string& reason) {
  const auto found = std::find_if(Changes.begin(), Changes.end(), [&](const PackChange& change) {
    return AsciiLower(change.Entry) == AsciiLower(entry);
  });
  // An entry already listed, in whatever case, keeps its first kind and spelling and only gains
  // the reason, once.
  PackChange& change =
      found != Changes.end() ? *found : Changes.emplace_back(PackChange{what, entry, {}});
  if (std::find(change.Reasons.begin(), change.Reasons.end(), reason) == change.Reasons.end())
    change.Reasons.push_back(reason);
}

std::vector<std::string> ReportLines(const PackReport& report) {
  // Indexed by the value of PackChange::Kind, so the order must match that enumeration.
  static const char* const kVerbs[] = {"rewritten", "added", "removed"};
  std::vector<std::string> lines;
  for (const PackChange& change : report.Changes) {
    std::string line = std::string(kVerbs[static_cast<int>(change.What)]) + " " + change.Entry;
    for (size_t i = 0; i < change.Reasons.size(); ++i)
      line += (i ? "; " : ": ") + change.Reasons[i];
    lines.push_back(std::move(line));
  }
  for (const std::string& ignored : report.Ignored) lines.push_back("ignored: " + ignored);
  return lines;
}
