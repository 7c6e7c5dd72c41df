#include "cli/WorkerProcesses.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "core/Errors.h"
#include "core/WideText.h"

namespace {

[[noreturn]] void ThrowLastError(const char* what) {
  throw KarveloError(std::string(what) + " failed (Windows error " +
                     std::to_string(GetLastError()) + ")");
}

struct Process {
  HANDLE Handle = nullptr;
  HANDLE Input = nullptr;  // our end of its stdin, null once ended
  std::thread Reader;      // moves its stdout and stderr into the queue
};

// The parent's ends and the child's ends of one pipe.
struct Pipe {
  HANDLE Read = nullptr;
  HANDLE Write = nullptr;
};

Pipe MakePipe() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Pipe pipe;
  if (!CreatePipe(&pipe.Read, &pipe.Write, &inheritable, 0)) ThrowLastError("CreatePipe");
  return pipe;
}

}  // namespace

std::string ThisProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) ThrowLastError("GetModuleFileNameW");
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    path.resize(2 * path.size());
  }
}

struct CWorkerProcesses::Platform {
  std::map<size_t, Process> Processes;
  size_t Next = 0;
  std::mutex Lock;
  std::condition_variable Arrived;
  std::deque<WorkerOutput> Queue;

  // Moves what the worker writes into the queue until its output ends, or
  // until it has ended and left nothing unread: under Wine the pipe has been
  // seen to stay open after its only writer had gone.
  void Read(size_t worker, HANDLE output, HANDLE process) {
    constexpr DWORD kIdleWait = 20;  // milliseconds
    char buffer[4096];
    for (;;) {
      DWORD waiting = 0;
      bool ended = !PeekNamedPipe(output, nullptr, 0, nullptr, &waiting, nullptr);
      if (!ended && waiting == 0) {
        if (WaitForSingleObject(process, kIdleWait) != WAIT_OBJECT_0) continue;
        // It has ended: what it wrote before is in the pipe already.
        ended = !PeekNamedPipe(output, nullptr, 0, nullptr, &waiting, nullptr) || waiting == 0;
      }
      DWORD count = 0;
      if (!ended) {
        ended = !ReadFile(output, buffer, std::min<DWORD>(waiting, sizeof buffer), &count, nullptr) ||
                count == 0;
      }
      {
        const std::lock_guard<std::mutex> guard(Lock);
        Queue.push_back({worker, ended ? std::string() : std::string(buffer, count)});
      }
      Arrived.notify_one();
      if (ended) break;
    }
    CloseHandle(output);
  }
};

CWorkerProcesses::CWorkerProcesses() : platform_(std::make_unique<Platform>()) {}

CWorkerProcesses::~CWorkerProcesses() {
  for (auto& [number, process] : platform_->Processes) {
    if (process.Input) CloseHandle(process.Input);
    WaitForSingleObject(process.Handle, INFINITE);
    process.Reader.join();
    CloseHandle(process.Handle);
  }
}

std::optional<size_t> CWorkerProcesses::Start(const std::vector<std::string>& command) {
  const Pipe input = MakePipe();
  const Pipe output = MakePipe();
  // Only the child's ends are handed down, and only to this child: a
  // worker that held another's pipe open would keep that one from ending.
  // For the same reason it gets no console: the console's host, which Wine
  // starts for it, would inherit the ends and outlive it.
  SetHandleInformation(input.Write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(output.Read, HANDLE_FLAG_INHERIT, 0);
  HANDLE inherited[] = {input.Read, output.Write};

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributeBytes(size);
  const auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBytes.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
      !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                 sizeof inherited, nullptr, nullptr)) {
    ThrowLastError("UpdateProcThreadAttribute");
  }
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.Read;
  startup.StartupInfo.hStdOutput = output.Write;
  startup.StartupInfo.hStdError = output.Write;
  startup.lpAttributeList = attributes;

  std::wstring commandLine = WindowsCommandLine(command);
  PROCESS_INFORMATION started{};
  const bool created = CreateProcessW(
      WideFromUtf8(command[0]).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
      DETACHED_PROCESS | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
      &startup.StartupInfo, &started);
  DeleteProcThreadAttributeList(attributes);
  CloseHandle(input.Read);
  CloseHandle(output.Write);
  if (!created) {
    CloseHandle(input.Write);
    CloseHandle(output.Read);
    return std::nullopt;
  }
  CloseHandle(started.hThread);

  Platform& p = *platform_;
  const size_t number = p.Next++;
  Process& process = p.Processes[number];
  process.Handle = started.hProcess;
  process.Input = input.Write;
  process.Reader = std::thread(
      [&p, number, read = output.Read, handle = started.hProcess] { p.Read(number, read, handle); });
  return number;
}

void CWorkerProcesses::Send(size_t worker, const std::string& bytes) {
  const HANDLE input = platform_->Processes.at(worker).Input;
  for (size_t sent = 0; sent < bytes.size();) {
    DWORD count = 0;
    if (!WriteFile(input, bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), &count,
                   nullptr)) {
      return;
    }
    sent += count;
  }
}

void CWorkerProcesses::EndInput(size_t worker) {
  Process& process = platform_->Processes.at(worker);
  if (process.Input) CloseHandle(process.Input);
  process.Input = nullptr;
}

WorkerOutput CWorkerProcesses::NextOutput() {
  Platform& p = *platform_;
  std::unique_lock<std::mutex> guard(p.Lock);
  p.Arrived.wait(guard, [&] { return !p.Queue.empty(); });
  WorkerOutput output = std::move(p.Queue.front());
  p.Queue.pop_front();
  return output;
}

WorkerExit CWorkerProcesses::Reap(size_t worker) {
  Process process = std::move(platform_->Processes.at(worker));
  platform_->Processes.erase(worker);
  if (process.Input) CloseHandle(process.Input);
  process.Reader.join();
  WaitForSingleObject(process.Handle, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.Handle, &code);
  CloseHandle(process.Handle);
  WorkerExit exit;
  // An exception that ended it shows as an exit code with the error bits set.
  if ((code & 0xC0000000u) == 0xC0000000u) {
    exit.Signal = static_cast<int>(code);
  } else {
    exit.ExitStatus = static_cast<int>(code);
  }
  return exit;
}
