// Holds Wine's desktop for a test run. Wine ends the desktop a second after
// the last program that used it, and programs that start together while it
// starts again may fail to make a window at all. Makes a hidden window, says
// "ready" on its standard output, and answers messages until it is ended.
#include <windows.h>

#include <cstdio>

int main() {
  const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  if (!window) {
    std::fprintf(stderr, "no window (Windows error %lu)\n", GetLastError());
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
