// Every file under tests/regressions/TARGET/ once broke that fuzz target; it
// is replayed through the same function, which aborts on any broken property,
// within a budget of memory that no small input needs.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "allocation_budget.h"
#include "demo/VanModel.h"
#include "demo/ZipWriter.h"
#include "fuzz/FuzzTargetList.h"
#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

#define KARVELO_FUZZ_TARGET_ROW(name, function) {#name, function},
const std::map<std::string, void (*)(FuzzInput)> kTargets = {
    KARVELO_FUZZ_TARGET_LIST(KARVELO_FUZZ_TARGET_ROW)};
#undef KARVELO_FUZZ_TARGET_ROW

struct Input {
  std::string target;
  fs::path file;
};

void PrintTo(const Input& input, std::ostream* os) {
  *os << input.target << "/" << input.file.filename();
}

std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  for (const auto& [target, function] : kTargets) {
    const fs::path directory = fs::path(KARVELO_REGRESSIONS_DIR) / target;
    if (!fs::is_directory(directory)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
      if (entry.is_regular_file()) inputs.push_back({target, entry.path()});
  }
  return inputs;
}

std::string TestName(const testing::TestParamInfo<Input>& info) {
  std::string name = info.param.target + "_" + info.param.file.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class Regression : public testing::TestWithParam<Input> {};

// Far below the fuzzer's limit of 2 GB, far above what the inputs hold.
constexpr size_t kReplayBudget = 64 << 20;

TEST_P(Regression, KeepsEveryProperty) {
  const std::vector<uint8_t> bytes = ReadBytesFile(GetParam().file.string());
  AllocationBudget budget(kReplayBudget);
  kTargets.at(GetParam().target)(bytes);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Regression, testing::ValuesIn(Inputs()), TestName);

// A folder of inputs that no target replays would pass without a look.
TEST(FuzzTargets, EveryFolderOfInputsIsATarget) {
  for (const fs::directory_entry& entry : fs::directory_iterator(KARVELO_REGRESSIONS_DIR)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kTargets.count(entry.path().filename().string())) << entry.path();
  }
}

// The properties hold for sound files too, so a target that aborts on a
// regression input does so for that input's fault, not for its own.
TEST(FuzzTargets, KeepTheirPropertiesOnTheDemoVehicle) {
  const std::vector<uint8_t> archive = WriteZip(DemoVanEntries());
  for (const uint8_t script : {0x00, 0x01, 0x11, 0x41}) {
    std::vector<uint8_t> input{script};
    input.insert(input.end(), archive.begin(), archive.end());
    FuzzLoad(input);
  }
  FuzzZipDirectory(archive);
  for (const ZipEntrySpec& entry : DemoVanEntries()) {
    void (*target)(FuzzInput) = entry.Name.ends_with(".pkg")      ? FuzzPkgImport
                                : entry.Name.ends_with(".asNode") ? FuzzDashboard
                                : entry.Name.ends_with(".tex")    ? FuzzTex
                                : entry.Name.ends_with(".tga")    ? FuzzTga
                                : entry.Name.ends_with(".jpg")    ? FuzzJpeg
                                                                  : nullptr;
    if (target) target(entry.Data);
  }
}

}  // namespace
