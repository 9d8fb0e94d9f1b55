// A stand-in for the command interpreter whose tool takes its time: given the tool's line, it
// makes the file that ZOZEZ_STARTED names and sleeps, as a tool at work on a large image would,
// until the console's event ends it. Any other line ends at once.
#include <windows.h>

#include <cwchar>

int main() {
  if (std::wcsstr(::GetCommandLineW(), L"vtips.exe") == nullptr) return 0;
  wchar_t started[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"ZOZEZ_STARTED", started, MAX_PATH) > 0) {
    ::CloseHandle(::CreateFileW(started, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  ::Sleep(600000);
  return 1;
}
