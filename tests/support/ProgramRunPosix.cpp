/*
 * Spawns the program with stdin from /dev/null and both outputs sent to files in a temporary
 * directory, waits for it to end, then reads the files back. Files, unlike pipes, cannot fill up
 * and block the child while the parent waits. RunShell passes its command line to /bin/sh by the
 * same path.
 */
#include "ProgramRun.h"
#include "ShellRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "TempDir.h"

extern char** environ;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ShellResult RunProgram(const std::vector<std::string>& command) {
  TempDir streams;
  const std::string out = streams.File("out"), err = streams.File("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The pointers borrow from `command`, and the array must end in a null pointer.
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ShellResult result;
  // posix_spawn returns an error number and leaves errno alone; 127 is also the shell's status for
  // a command not found.
  if (failed != 0) {
    result.Status = 127;
    return result;
  }
  int status = 0;
  // A signal can interrupt the wait before the child has ended, so EINTR waits again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit with 3 gives 3; an end by signal 9 gives 128 + 9 = 137.
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Out = ReadText(out);
  result.Err = ReadText(err);
  return result;
}

ShellResult RunShell(const std::string& command) {
  return RunProgram({"/bin/sh", "-c", command});
}
