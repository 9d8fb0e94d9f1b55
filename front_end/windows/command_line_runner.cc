#include "front_end/windows/command_line_runner.h"

#include <windows.h>

#include <vector>

#include "common/windows/unique_handle.h"
#include "front_end/core/failure.h"
#include "front_end/windows/wide_text.h"

namespace front_end {

namespace {

using common::UniqueHandle;

constexpr DWORD kChunk = 4096;
// How long to sleep between looks at the pipe while the program runs and writes nothing.
constexpr DWORD kIdleLookMs = 10;

// Relays what the pipe holds now; false once the pipe is broken (every writer closed it).
bool relay_available(HANDLE pipe, const CommandOutput& output) {
  for (;;) {
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) return true;
    char buffer[kChunk];
    DWORD got = 0;
    if (!::ReadFile(pipe, buffer, std::min<DWORD>(available, kChunk), &got, nullptr)) return false;
    output(std::string_view(buffer, got));
  }
}

}  // namespace

std::wstring interpreter_path() {
  const DWORD size = ::GetEnvironmentVariableW(L"COMSPEC", nullptr, 0);
  if (size > 1) {
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(L"COMSPEC", value.data(), size);
    if (length > 0 && length < size) {
      value.resize(length);
      return value;
    }
  }
  wchar_t folder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"cmd.exe";
  return std::wstring(folder, length) + L"\\cmd.exe";
}

std::wstring interpreter_command_line(const std::wstring& interpreter, std::wstring_view line) {
  std::wstring command = L"\"" + interpreter + L"\" /C ";
  command += line;
  return command;
}

int CommandLineRunner::run(std::string_view cp437_line, const CommandOutput& output) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle read_end;
  UniqueHandle write_end;
  // Only the child's ends are inherited; the front end's own files are not.
  if (!::CreatePipe(read_end.out(), write_end.out(), &inherited, 0) ||
      !::SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0)) {
    throw PlatformFailure(failure_message::kOutOfMemory);
  }
  UniqueHandle null_input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inherited, OPEN_EXISTING, 0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input.get();
  startup.hStdOutput = write_end.get();
  startup.hStdError = write_end.get();
  std::wstring command = interpreter_command_line(interpreter_path(), wide_from_cp437(cp437_line));
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) {
      throw PlatformFailure(failure_message::kOutOfMemory);
    }
    throw PlatformFailure(failure_message::kIllegalFunctionCall);
  }
  UniqueHandle child(process.hProcess);
  const UniqueHandle thread(process.hThread);
  write_end.reset();
  null_input.reset();

  // The wait ends with the interpreter, not with the pipe: a program that "start" opened may
  // keep the pipe open long after.
  bool pipe_open = true;
  for (;;) {
    if (pipe_open) pipe_open = relay_available(read_end.get(), output);
    const DWORD ended = ::WaitForSingleObject(child.get(), pipe_open ? kIdleLookMs : INFINITE);
    if (ended != WAIT_TIMEOUT) break;
  }
  if (pipe_open) relay_available(read_end.get(), output);
  DWORD exit_code = 1;
  if (!::GetExitCodeProcess(child.get(), &exit_code)) exit_code = 1;
  return static_cast<int>(exit_code);
}

}  // namespace front_end
