#pragma once
// A mask list prepared for matching many names: masks without wildcards are
// looked up in a hash set, so that selecting from a large archive stays
// linear. Names taken from an archive are used as literal masks: their "*"
// and "?" are ordinary characters, so an entry name cannot turn into a
// pattern that selects other entries or costs quadratic time.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

enum class MaskKind { Wildcards, Literal };

class MaskSet {
 public:
  MaskSet(const std::vector<std::string>& masks, MaskKind kind = MaskKind::Wildcards);
  // Case is ignored for ASCII letters.
  bool Matches(std::string_view name) const;

 private:
  std::unordered_set<std::string> literal_;  // upper case
  std::vector<std::string> patterns_;         // upper case
};
