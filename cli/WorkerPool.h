#pragma once
// Hands requests to a few long-lived worker processes, one request at a time
// each, and collects each answer with what the worker wrote before it. A
// worker that dies ends only the request it was on; a new one takes the rest.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct JobResult {
  int ExitStatus = -1;  // the worker's exit status, -1 when it did not exit
  int Signal = 0;       // the signal that ended it, or 0
  std::string Errors;   // what it wrote, cut after kMaxJobErrors bytes
};

inline constexpr size_t kMaxJobErrors = 64 * 1024;

// Starts up to `jobs` workers running `worker` (program path first), each
// with stdin, stdout and stderr on one socket, and sends each request to a
// worker that is free. A worker answers a request with its text, a NUL
// byte, an exit status and a newline. `done` is called on the calling
// thread as each request ends, with the answer's status and the text before
// it, or with how the worker ended and what it wrote when it died without
// an answer. Requests whose worker cannot be started end with exit status
// 127. Workers are sent end of input when no request is left.
void RunWorkers(const std::vector<std::string>& worker, const std::vector<std::string>& requests,
                int jobs, const std::function<void(size_t index, const JobResult& result)>& done);
