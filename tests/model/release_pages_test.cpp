// Pages handed back from inside a buffer still in use: the bytes outside
// the range stay as they were, however the range sits across the pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/MallocArena.h"

namespace {

// The smallest page size of the systems we run on; the cases put the range's
// ends at quarters of it, measured from a point it divides.
constexpr size_t kPage = 4096;

struct RangeCase {
  const char* name;
  size_t fromQuarter;
  size_t quarters;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class PageRelease : public testing::TestWithParam<RangeCase> {};

TEST_P(PageRelease, LeavesTheBytesAroundTheRange) {
  std::vector<uint8_t> buffer(12 * kPage);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(1 + i % 251);
  const auto address = reinterpret_cast<uintptr_t>(buffer.data());
  const size_t aligned = ((address + kPage - 1) & ~(kPage - 1)) - address;

  const size_t from = aligned + GetParam().fromQuarter * kPage / 4;
  const size_t to = from + GetParam().quarters * kPage / 4;
  ReleasePages(buffer.data() + from, to - from);

  for (size_t i = 0; i < buffer.size(); ++i) {
    const uint8_t written = static_cast<uint8_t>(1 + i % 251);
    if (i >= from && i < to) {
      ASSERT_TRUE(buffer[i] == 0 || buffer[i] == written) << "inside, at " << i;
    } else {
      ASSERT_EQ(buffer[i], written) << "outside, at " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PageRelease,
    testing::Values(RangeCase{"whole_pages", 4, 24}, RangeCase{"ends_inside_pages", 5, 30},
                    RangeCase{"less_than_a_page", 9, 3}, RangeCase{"across_one_boundary", 6, 4},
                    RangeCase{"a_page_across_a_boundary", 1, 4}, RangeCase{"nothing", 8, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
