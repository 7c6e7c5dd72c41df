#include "cli/WorkerPool.h"

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

extern char** environ;

namespace {

struct Worker {
  pid_t Pid = 0;
  int Socket = -1;  // our end; the worker's stdin, stdout and stderr are the other
  std::optional<size_t> Request;
  std::string Output;  // what came since the last answer
};

[[noreturn]] void ThrowErrno() { throw std::runtime_error(std::strerror(errno)); }

// Our end of the new worker's socket, or -1 when it could not be started.
int Spawn(const std::vector<std::string>& command, pid_t& pid) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) ThrowErrno();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (failed == 0) return ends[0];
  close(ends[0]);
  return -1;
}

// A worker that died takes the write with it; its end of input shows the rest.
void Send(const Worker& worker, const std::string& request) {
  for (size_t sent = 0; sent < request.size();) {
    const ssize_t count =
        send(worker.Socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return;
    sent += static_cast<size_t>(count);
  }
}

std::string CutErrors(const std::string& text) { return text.substr(0, kMaxJobErrors); }

// The answer at the front of the output, taken from it; none while incomplete.
std::optional<JobResult> TakeAnswer(std::string& output) {
  const size_t mark = output.find('\0');
  if (mark == std::string::npos) return std::nullopt;
  const size_t end = output.find('\n', mark);
  if (end == std::string::npos) return std::nullopt;
  JobResult result;
  result.ExitStatus = std::atoi(output.c_str() + mark + 1);
  result.Errors = CutErrors(output.substr(0, mark));
  output.erase(0, end + 1);
  return result;
}

// How a dead worker ended, with what it wrote for its request.
JobResult Reap(Worker& worker) {
  JobResult result;
  result.Errors = CutErrors(worker.Output);
  int status = 0;
  while (waitpid(worker.Pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A worker that leaves without answering has failed whatever its status.
  if (WIFEXITED(status)) result.ExitStatus = WEXITSTATUS(status) == 0 ? 1 : WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  return result;
}

// Reads what is there; false at the end of the socket.
bool Drain(Worker& worker) {
  char buffer[4096];
  const ssize_t count = read(worker.Socket, buffer, sizeof buffer);
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  if (count == 0) return false;
  worker.Output.append(buffer, static_cast<size_t>(count));
  return true;
}

}  // namespace

void RunWorkers(const std::vector<std::string>& worker, const std::vector<std::string>& requests,
                int jobs, const std::function<void(size_t index, const JobResult& result)>& done) {
  std::vector<Worker> workers;
  size_t next = 0;
  const auto handOut = [&](Worker& free) {
    if (next < requests.size()) {
      free.Request = next;
      Send(free, requests[next++]);
    } else {
      free.Request.reset();
      shutdown(free.Socket, SHUT_WR);
    }
  };
  while (next < requests.size() || !workers.empty()) {
    while (next < requests.size() && workers.size() < static_cast<size_t>(std::max(jobs, 1))) {
      Worker started;
      started.Socket = Spawn(worker, started.Pid);
      if (started.Socket < 0) {
        JobResult notStarted;
        notStarted.ExitStatus = 127;
        notStarted.Errors = "cannot start " + worker[0] + "\n";
        done(next++, notStarted);
        continue;
      }
      handOut(started);
      workers.push_back(std::move(started));
    }
    if (workers.empty()) continue;

    std::vector<pollfd> watched;
    for (const Worker& running : workers) watched.push_back({running.Socket, POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ThrowErrno();
    }
    for (size_t i = workers.size(); i-- > 0;) {
      if (watched[i].revents == 0) continue;
      Worker& running = workers[i];
      const bool open = Drain(running);
      while (running.Request) {
        const std::optional<JobResult> answer = TakeAnswer(running.Output);
        if (!answer) break;
        const size_t index = *running.Request;
        handOut(running);
        done(index, *answer);
      }
      if (open) continue;
      close(running.Socket);
      Worker ended = std::move(running);
      workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
      const JobResult result = Reap(ended);
      if (ended.Request) done(*ended.Request, result);
    }
  }
}
