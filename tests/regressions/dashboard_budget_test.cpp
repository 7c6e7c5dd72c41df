// Parameter text of very many lines: memory follows the longest line, not
// the number of lines.
#include <gtest/gtest.h>

#include "allocation_budget.h"
#include "demo/ZipWriter.h"
#include "model/Dashboard.h"

namespace {

TEST(DashboardBudget, ManyEmptyLinesCostNothing) {
  std::vector<uint8_t> text(1 << 20, '\n');
  const std::vector<uint8_t> key = BytesOf("dashpos 1 2 3");
  text.insert(text.end(), key.begin(), key.end());
  CMemoryStream stream(std::move(text));
  CDashboardParams params;
  {
    AllocationBudget budget(64 * 1024);
    ReadDashboardParams(stream, params);
  }
  EXPECT_EQ(params.dashpos, (Vec3{1, 2, 3}));
}

}  // namespace
