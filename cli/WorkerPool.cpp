/*
 * Works through the requests in one loop on the calling thread. Each turn first fills free places
 * with new workers while requests are left, then waits for one piece of output and adds it to that
 * worker's text. Complete answers are cut off the front of that text, and the worker gets its next
 * request or the end of its input. End of output removes the worker, and a request it still held
 * ends with how the process ended.
 */
#include "cli/WorkerPool.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "cli/WorkerProcesses.h"

namespace {

struct Worker {
  // Index of the request it is on; empty once its input has been ended, after which its output is
  // collected but no longer parsed.
  std::optional<size_t> Request;
  std::string Output;  // what came since the last answer
};

std::string CutErrors(const std::string& text) { return text.substr(0, kMaxJobErrors); }

// The answer at the front of the output, taken from it; none while incomplete.
std::optional<JobResult> TakeAnswer(std::string& output) {
  const size_t mark = output.find('\0');
  if (mark == std::string::npos) return std::nullopt;
  // The newline is looked for only after the NUL, since the text before it may hold newlines. The
  // text "warn", a NUL, "2" and a newline give status 2 and errors "warn".
  const size_t end = output.find('\n', mark);
  if (end == std::string::npos) return std::nullopt;
  JobResult result;
  result.ExitStatus = std::atoi(output.c_str() + mark + 1);
  result.Errors = CutErrors(output.substr(0, mark));
  output.erase(0, end + 1);
  return result;
}

// How a dead worker ended, with what it wrote for its request.
JobResult Ended(const Worker& worker, const WorkerExit& exit) {
  // When a signal ended the worker, ExitStatus keeps its default of -1.
  JobResult result;
  result.Errors = CutErrors(worker.Output);
  // A worker that leaves without answering has failed whatever its status.
  if (exit.ExitStatus >= 0) result.ExitStatus = exit.ExitStatus == 0 ? 1 : exit.ExitStatus;
  result.Signal = exit.Signal;
  return result;
}

}  // namespace

void RunWorkers(const std::vector<std::string>& worker, const std::vector<std::string>& requests,
                int jobs, const std::function<void(size_t index, const JobResult& result)>& done) {
  CWorkerProcesses processes;
  std::map<size_t, Worker> workers;
  size_t next = 0;
  const auto handOut = [&](size_t number, Worker& free) {
    if (next < requests.size()) {
      free.Request = next;
      processes.Send(number, requests[next++]);
    } else {
      free.Request.reset();
      processes.EndInput(number);
    }
  };
  while (next < requests.size() || !workers.empty()) {
    // A job count of zero or less is taken as one; with no worker allowed, the outer loop would
    // never end.
    while (next < requests.size() && workers.size() < static_cast<size_t>(std::max(jobs, 1))) {
      const std::optional<size_t> started = processes.Start(worker);
      if (!started) {
        JobResult notStarted;
        notStarted.ExitStatus = 127;
        notStarted.Errors = "cannot start " + worker[0] + "\n";
        // The request is used up although nothing ran, so repeated failures still bring the loop
        // to its end.
        done(next++, notStarted);
        continue;
      }
      handOut(*started, workers[*started]);
    }
    // Each start failed and no request is left: there is no output to wait for.
    if (workers.empty()) continue;

    const WorkerOutput output = processes.NextOutput();
    Worker& running = workers.at(output.Worker);
    running.Output += output.Bytes;
    while (running.Request) {
      const std::optional<JobResult> answer = TakeAnswer(running.Output);
      if (!answer) break;
      // Copied first because handOut overwrites Request. The worker gets its next request before
      // done runs, so it need not idle during the callback.
      const size_t index = *running.Request;
      handOut(output.Worker, running);
      done(index, *answer);
    }
    if (!output.Bytes.empty()) continue;
    // Moved out before the erase, which destroys the entry that running refers to.
    const Worker ended = std::move(running);
    workers.erase(output.Worker);
    const JobResult result = Ended(ended, processes.Reap(output.Worker));
    if (ended.Request) done(*ended.Request, result);
  }
}
