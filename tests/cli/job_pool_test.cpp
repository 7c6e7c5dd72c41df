// The job pool behind thumbnails: each child's exit status or signal and its
// stderr, a crash ending only its own job, and never more children at once
// than asked for.
#include <gtest/gtest.h>

#include <map>

#include "TempDir.h"
#include "cli/JobPool.h"

namespace {

std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(RunJobs, ReportsEachJobsEnd) {
  const std::vector<std::vector<std::string>> commands = {
      Shell("echo out; echo first >&2"),
      Shell("echo second >&2; exit 3"),
      Shell("kill -SEGV $$"),
      {"/nonexistent/karvelo-cli"},
      Shell("exit 0"),
  };
  std::map<size_t, JobResult> results;
  RunJobs(commands, 2, [&](size_t index, const JobResult& result) {
    EXPECT_TRUE(results.emplace(index, result).second) << index;
  });
  ASSERT_EQ(results.size(), commands.size());
  EXPECT_EQ(results[0].ExitStatus, 0);
  EXPECT_EQ(results[0].Errors, "first\n");
  EXPECT_EQ(results[1].ExitStatus, 3);
  EXPECT_EQ(results[1].Errors, "second\n");
  EXPECT_EQ(results[2].ExitStatus, -1);
  EXPECT_EQ(results[2].Signal, 11);
  EXPECT_EQ(results[3].ExitStatus, 127);
  EXPECT_EQ(results[3].Errors, "cannot start /nonexistent/karvelo-cli\n");
  EXPECT_EQ(results[4].ExitStatus, 0);
  EXPECT_EQ(results[4].Errors, "");
}

TEST(RunJobs, CutsALongReport) {
  JobResult last;
  RunJobs({Shell("head -c 100000 /dev/zero | tr '\\0' x >&2")}, 1,
          [&](size_t, const JobResult& result) { last = result; });
  EXPECT_EQ(last.ExitStatus, 0);
  EXPECT_EQ(last.Errors, std::string(kMaxJobErrors, 'x'));
}

// Each job keeps a file of its own while it runs and fails when it finds
// more such files than jobs allowed.
TEST(RunJobs, RunsAtMostTheJobsAskedFor) {
  TempDir dir;
  const std::string running = "'" + dir.Path().string() + "'";
  const std::string script = "touch " + running + "/$$; n=$(ls " + running +
                             " | wc -l); sleep 0.05; rm " + running + "/$$; [ \"$n\" -le 2 ]";
  std::vector<std::vector<std::string>> commands(6, Shell(script));
  size_t done = 0;
  RunJobs(commands, 2, [&](size_t index, const JobResult& result) {
    ++done;
    EXPECT_EQ(result.ExitStatus, 0) << index;
  });
  EXPECT_EQ(done, commands.size());
}

}  // namespace
