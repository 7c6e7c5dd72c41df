#pragma once
// Runs commands as child processes, a few at a time, and collects what each
// wrote on stderr. A child that crashes ends only its own job.

#include <functional>
#include <string>
#include <vector>

struct JobResult {
  int ExitStatus = -1;  // the child's exit status, -1 when it did not exit
  int Signal = 0;       // the signal that ended it, or 0
  std::string Errors;   // its stderr, cut after kMaxJobErrors bytes
};

inline constexpr size_t kMaxJobErrors = 64 * 1024;

// Starts commands[i] (program path first) with stdout discarded, at most
// `jobs` at a time, in order; calls `done` on the calling thread as each
// ends. A command that cannot be started ends with exit status 127.
void RunJobs(const std::vector<std::vector<std::string>>& commands, int jobs,
             const std::function<void(size_t index, const JobResult& result)>& done);
