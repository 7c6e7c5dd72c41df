/*
 * Runs child processes side by side from a single thread, using the end of each child's stderr
 * pipe as the sign that it has finished. RunJobs fills the free places through Spawn, sleeps in
 * poll until some pipe has data or closes, and lets Drain collect the text. At the end of a pipe
 * it closes the descriptor, and Reap fetches the exit status.
 */
#include "cli/JobPool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

// A started child, kept from Spawn until Reap. RunJobs owns ErrorPipe and closes it once Drain
// reports the end.
struct Running {
  size_t Index;
  pid_t Pid;
  int ErrorPipe;  // read end of the child's stderr
  std::string Errors;
};

// Starts the command with stderr into a new pipe; the pipe's read end, or -1
// with `pid` unset when the child could not be started.
int Spawn(const std::vector<std::string>& command, pid_t& pid) {
  int pipeEnds[2];
  // Close-on-exec keeps both pipe ends out of the new program; the copy that dup2 puts on stderr
  // does not carry the flag and stays open.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the pipe would never report its end and the job
  // would never finish.
  close(pipeEnds[1]);
  if (failed == 0) return pipeEnds[0];
  close(pipeEnds[0]);
  return -1;
}

JobResult Reap(Running& job) {
  JobResult result;
  result.Errors = std::move(job.Errors);
  int status = 0;
  while (waitpid(job.Pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.ExitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
  return result;
}

// Reads what is there; false at the end of the pipe.
bool Drain(Running& job) {
  char buffer[4096];
  const ssize_t count = read(job.ErrorPipe, buffer, sizeof buffer);
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  if (count == 0) return false;
  // Text beyond the limit is read and dropped, so a talkative child does not block on a full pipe.
  // With 65000 bytes held and 4096 read, 536 are kept.
  const size_t room = kMaxJobErrors - std::min(kMaxJobErrors, job.Errors.size());
  job.Errors.append(buffer, std::min(room, static_cast<size_t>(count)));
  return true;
}

}  // namespace

void RunJobs(const std::vector<std::vector<std::string>>& commands, int jobs,
             const std::function<void(size_t index, const JobResult& result)>& done) {
  std::vector<Running> running;
  size_t next = 0;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && running.size() < static_cast<size_t>(std::max(jobs, 1))) {
      Running job{next, 0, -1, {}};
      job.ErrorPipe = Spawn(commands[next], job.Pid);
      if (job.ErrorPipe < 0) {
        JobResult notStarted;
        notStarted.ExitStatus = 127;
        notStarted.Errors = "cannot start " + commands[next][0] + "\n";
        done(next++, notStarted);
        continue;
      }
      running.push_back(std::move(job));
      ++next;
    }
    // If no command could be started, polling an empty list without a timeout would wait forever.
    if (running.empty()) continue;

    std::vector<pollfd> watched;
    for (const Running& job : running) watched.push_back({job.ErrorPipe, POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::strerror(errno));
    }
    // A child's stderr ends when the child does.
    for (size_t i = running.size(); i-- > 0;) {
      if (watched[i].revents == 0 || Drain(running[i])) continue;
      close(running[i].ErrorPipe);
      Running finished = std::move(running[i]);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      done(finished.Index, Reap(finished));
    }
  }
}
