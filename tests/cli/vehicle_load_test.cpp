// Any file that is no vehicle archive fails the load that info, render and
// export share with the viewer's reason, naming the archive.
#include <gtest/gtest.h>

#include "CliFixtures.h"
#include "cli/VehicleLoad.h"

namespace {

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, FailsWithTheReason) {
  TempDir files;
  WriteBadFile(files, GetParam().Name);
  const std::string archive = files.File(GetParam().Name);
  for (const bool background : {false, true}) {
    ViewerSession session;
    CliInteraction ui({});
    try {
      if (background)
        LoadBackground(session, archive);
      else
        LoadVehicle(session, archive, {}, ui);
      ADD_FAILURE() << "no error, background " << background;
    } catch (const LoadFailure& failure) {
      EXPECT_EQ(failure.Archive, archive);
      EXPECT_NE(std::string(failure.what()).find(GetParam().Reason), std::string::npos)
          << failure.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) {
                           return info.param.Name.substr(0, info.param.Name.find('.'));
                         });

}  // namespace
