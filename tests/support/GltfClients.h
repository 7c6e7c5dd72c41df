#pragma once
// Real readers of the glTF files the export writes: the Khronos validator
// (installed by scripts/install-gltf-validator.sh into the build tree's
// tools folder) and assimp's command-line tool. A missing tool fails the
// test that needs it: the checks must run wherever the tests run.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "ShellRun.h"

// Passes when the validator's report on the file has no errors and no
// warnings; the failure lists them.
inline ::testing::AssertionResult ValidGltf(const std::string& path) {
  const std::filesystem::path tools = KARVELO_GLTF_TOOLS_DIR;
  if (!std::filesystem::exists(tools / "node_modules" / "gltf-validator" / "package.json"))
    return ::testing::AssertionFailure()
           << "the glTF validator is missing: run scripts/install-gltf-validator.sh "
           << tools.string();
  const ShellResult result = RunShell("node " + ShellQuoted(KARVELO_GLTF_VALIDATE_SCRIPT) + " " +
                                      ShellQuoted(tools.string()) + " " + ShellQuoted(path));
  if (result.Status == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "validator exit " << result.Status << " on " << path << ":\n"
         << result.Out << result.Err;
}

// What `assimp info` reads from a file without post-processing: one mesh per
// glTF primitive, and the file's materials without the default one assimp
// adds to every glTF scene.
struct AssimpCounts {
  long Meshes = -1;
  long Faces = -1;
  long Materials = -1;
  std::string Failure;  // empty when assimp read the file
};

inline AssimpCounts AssimpInfo(const std::string& path) {
  AssimpCounts counts;
  const ShellResult result = RunShell("assimp info " + ShellQuoted(path) + " -r");
  if (result.Status != 0) {
    counts.Failure =
        "assimp info exit " + std::to_string(result.Status) + ":\n" + result.Out + result.Err;
    return counts;
  }
  // Lines such as "Meshes:        12".
  const auto value = [&](const char* label) {
    std::smatch match;
    const std::regex line(std::string("\\n") + label + ":\\s+(\\d+)");
    return std::regex_search(result.Out, match, line) ? std::stol(match[1]) : -1L;
  };
  counts.Meshes = value("Meshes");
  counts.Faces = value("Faces");
  counts.Materials = value("Materials") - 1;
  return counts;
}
