/*
 * Starts the program with its standard handles on NUL and on two files in a temporary directory,
 * waits without a time limit, then reads the files back as the result. The directory goes when
 * RunProgram returns, so the texts are copied out first. RunShell starts nothing and reports
 * status 127.
 */
#include "ProgramRun.h"
#include "ShellRun.h"

#include <windows.h>

#include <fstream>

#include "TempDir.h"
#include "core/WideText.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

HANDLE OpenStream(const std::string& path, DWORD access, DWORD disposition) {
  // TRUE makes the handle inheritable; without it the child could not use the handle as a standard
  // stream.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(WideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inheritable, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ShellResult RunProgram(const std::vector<std::string>& command) {
  TempDir streams;
  const std::string out = streams.File("out"), err = streams.File("err");
  const HANDLE input = OpenStream("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE output = OpenStream(out, GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE errors = OpenStream(err, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  // CreateProcessW may write into its command line, so this must be a modifiable buffer.
  std::wstring commandLine = WindowsCommandLine(command);
  PROCESS_INFORMATION started{};
  const bool created =
      CreateProcessW(WideFromUtf8(command[0]).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     DETACHED_PROCESS, nullptr, nullptr, &startup, &started);
  // The child holds inherited duplicates by now, so the parent's handles are closed whether or not
  // it started.
  CloseHandle(input);
  CloseHandle(output);
  CloseHandle(errors);
  ShellResult result;
  if (!created) {
    result.Status = 127;
    return result;
  }
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(started.hProcess, &code);
  CloseHandle(started.hProcess);
  CloseHandle(started.hThread);
  // Codes above INT_MAX turn negative: 0xC0000005 becomes -1073741819.
  result.Status = static_cast<int>(code);
  result.Out = ReadText(out);
  result.Err = ReadText(err);
  return result;
}

ShellResult RunShell(const std::string& command) {
  ShellResult result;
  result.Status = 127;
  result.Err = "no POSIX shell on Windows to run: " + command + "\n";
  return result;
}
