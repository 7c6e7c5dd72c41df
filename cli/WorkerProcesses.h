#pragma once
// The processes behind the worker pool: each started with stdin on one
// channel and stdout and stderr together on another, both ours to use.
// Sockets and poll on Linux, pipes with a reader thread each on Windows.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// This program's own file, to start workers of it.
std::string ThisProgramPath();

// How a worker ended.
struct WorkerExit {
  int ExitStatus = -1;  // -1 when it did not exit
  int Signal = 0;       // the signal, on Windows the exception, that ended it, or 0
};

// What a worker wrote, or its end of output when Bytes is empty.
struct WorkerOutput {
  size_t Worker = 0;
  std::string Bytes;
};

class CWorkerProcesses {
 public:
  CWorkerProcesses();
  ~CWorkerProcesses();
  CWorkerProcesses(const CWorkerProcesses&) = delete;
  CWorkerProcesses& operator=(const CWorkerProcesses&) = delete;

  // The new worker's number, or none when it could not be started.
  std::optional<size_t> Start(const std::vector<std::string>& command);
  // Writes to its stdin; a worker that died takes the write with it.
  void Send(size_t worker, const std::string& bytes);
  // Ends its stdin.
  void EndInput(size_t worker);
  // Waits until a worker whose output has not ended writes or ends it.
  WorkerOutput NextOutput();
  // After its end of output: waits for it to end and forgets it.
  WorkerExit Reap(size_t worker);

 private:
  struct Platform;
  std::unique_ptr<Platform> platform_;
};
