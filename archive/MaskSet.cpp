#include "archive/MaskSet.h"

#include <vector>

#include "archive/Zipviewer.h"
#include "core/Text.h"

namespace {
bool HasWildcard(std::string_view mask) { return mask.find_first_of("*?") != std::string_view::npos; }
}  // namespace

// Whole-name match, evaluated bottom-up over (name position, mask position)
// so that masks with many "*" cost at most name length x mask length steps.
// The rules: a mask rest that is exactly "*" matches any name rest; a used-up
// name matches only a used-up mask; "*" matches the empty run or eats one
// more character; "?" eats one; anything else must be equal.
bool CompareString(std::string_view name, std::string_view mask) {
  if (!HasWildcard(mask)) return name == mask;
  const size_t n = name.size();
  const size_t m = mask.size();
  // next[j]: does name[i + 1 ..] match mask[j ..]; row[j] the same for name[i ..].
  std::vector<char> next(m + 1), row(m + 1);
  for (size_t j = 0; j <= m; ++j) next[j] = (j == m) || (mask.substr(j) == "*");
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m + 1; j-- > 0;) {
      if (j == m) {
        row[j] = false;
      } else if (mask.substr(j) == "*") {
        row[j] = true;
      } else if (mask[j] == '*') {
        row[j] = row[j + 1] || next[j];
      } else if (mask[j] == '?' || mask[j] == name[i]) {
        row[j] = next[j + 1];
      } else {
        row[j] = false;
      }
    }
    std::swap(row, next);
  }
  return next[0];
}

MaskSet::MaskSet(const std::vector<std::string>& masks, MaskKind kind) {
  for (const std::string& mask : masks) {
    std::string upper = AsciiUpper(mask);
    if (kind == MaskKind::Literal || !HasWildcard(upper))
      literal_.insert(std::move(upper));
    else
      patterns_.push_back(std::move(upper));
  }
}

bool MaskSet::Matches(std::string_view name) const {
  const std::string upper = AsciiUpper(name);
  if (literal_.count(upper)) return true;
  for (const std::string& pattern : patterns_)
    if (CompareString(upper, pattern)) return true;
  return false;
}
