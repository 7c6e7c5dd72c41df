/*
 * Runs each worker as a child process joined to this one by a Unix socket pair: what Send writes
 * arrives on its stdin, and its stdout and stderr come back over the same socket. Processes stay
 * in a map under a running number from Start until Reap. NextOutput polls the sockets still open
 * for reading and returns one piece of output, or an empty one at the end. Reap belongs after that
 * empty piece, as it closes the socket and then waits for the exit.
 */
#include "cli/WorkerProcesses.h"

#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "core/Errors.h"

extern char** environ;

namespace {

[[noreturn]] void ThrowErrno() { throw KarveloError(std::strerror(errno)); }

struct Process {
  pid_t Pid = 0;
  int Socket = -1;  // our end; the worker's stdin, stdout and stderr are the other
  // Cleared when a read meets the end or an error; NextOutput then leaves the socket out of its
  // poll, while the descriptor itself stays open until Reap.
  bool Open = true;
};

}  // namespace

std::string ThisProgramPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

struct CWorkerProcesses::Platform {
  std::map<size_t, Process> Processes;
  size_t Next = 0;
};

CWorkerProcesses::CWorkerProcesses() : platform_(std::make_unique<Platform>()) {}

CWorkerProcesses::~CWorkerProcesses() {
  for (auto& [number, process] : platform_->Processes) {
    // Closed before the wait, so that a worker blocked on its stdin sees the end of input and can
    // leave.
    close(process.Socket);
    while (waitpid(process.Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

std::optional<size_t> CWorkerProcesses::Start(const std::vector<std::string>& command) {
  int ends[2];
  // Close-on-exec keeps these descriptors out of other workers, where a stray copy would hold back
  // the end of output. The copies made by dup2 below do not carry the flag.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) ThrowErrno();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  Process process;
  // Takes argv[0] as a path, without a search through PATH, and returns the error number instead
  // of setting errno.
  const int failed = posix_spawn(&process.Pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The worker has its own copies by now; if ours stayed open, reading would never reach the end.
  close(ends[1]);
  if (failed != 0) {
    close(ends[0]);
    return std::nullopt;
  }
  process.Socket = ends[0];
  platform_->Processes[platform_->Next] = process;
  return platform_->Next++;
}

void CWorkerProcesses::Send(size_t worker, const std::string& bytes) {
  const int socket = platform_->Processes.at(worker).Socket;
  for (size_t sent = 0; sent < bytes.size();) {
    // Without MSG_NOSIGNAL, writing to a worker that has gone would raise SIGPIPE and by default
    // end this program. A send may also take only part of the bytes, so the loop goes on from
    // there.
    const ssize_t count = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return;
    sent += static_cast<size_t>(count);
  }
}

void CWorkerProcesses::EndInput(size_t worker) {
  // Only the sending half is shut; what the worker still writes can be read.
  shutdown(platform_->Processes.at(worker).Socket, SHUT_WR);
}

WorkerOutput CWorkerProcesses::NextOutput() {
  std::vector<size_t> numbers;
  std::vector<pollfd> watched;
  for (const auto& [number, process] : platform_->Processes) {
    if (!process.Open) continue;
    numbers.push_back(number);
    watched.push_back({process.Socket, POLLIN, 0});
  }
  // With no descriptor and no timeout, poll would wait forever.
  if (watched.empty()) throw std::logic_error("no worker is writing");
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ThrowErrno();
    }
    for (size_t i = 0; i < watched.size(); ++i) {
      // Tests for any event, not just POLLIN: poll also reports hang-ups and errors, and the read
      // below turns those into the end of output.
      if (watched[i].revents == 0) continue;
      Process& process = platform_->Processes.at(numbers[i]);
      char buffer[4096];
      const ssize_t count = read(process.Socket, buffer, sizeof buffer);
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (count <= 0) process.Open = false;
      return {numbers[i], count > 0 ? std::string(buffer, static_cast<size_t>(count)) : ""};
    }
  }
}

WorkerExit CWorkerProcesses::Reap(size_t worker) {
  const Process process = platform_->Processes.at(worker);
  // The entry goes before the wait, so the destructor cannot wait for the same process again.
  platform_->Processes.erase(worker);
  close(process.Socket);
  int status = 0;
  while (waitpid(process.Pid, &status, 0) < 0 && errno == EINTR) {
  }
  WorkerExit exit;
  if (WIFEXITED(status)) exit.ExitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit.Signal = WTERMSIG(status);
  return exit;
}
