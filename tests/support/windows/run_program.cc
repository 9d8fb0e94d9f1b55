// Running a program on Windows: CreateProcessW with both output pipes drained.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <thread>

#include "tests/support/test_support.h"

namespace test_support {

namespace {

// One argument as the C runtime's command-line parser reads it back.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring out = L"\"";
  for (size_t i = 0;; ++i) {
    size_t backslashes = 0;
    while (i < argument.size() && argument[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == argument.size()) {
      out.append(backslashes * 2, L'\\');
      break;
    }
    if (argument[i] == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    out.push_back(argument[i]);
  }
  out.push_back(L'"');
  return out;
}

std::string read_all(HANDLE pipe) {
  std::string out;
  char buffer[65536];
  DWORD count = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    out.append(buffer, count);
  }
  return out;
}

// Closes the handles it holds when it goes away.
struct Handles {
  std::vector<HANDLE> handles;
  HANDLE add(HANDLE handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) handles.push_back(handle);
    return handle;
  }
  void close(HANDLE handle) {
    std::erase(handles, handle);
    CloseHandle(handle);
  }
  ~Handles() {
    for (HANDLE handle : handles) CloseHandle(handle);
  }
};

}  // namespace

ProcessResult run_program(const std::vector<std::string>& argv, const RunOptions& options,
                          const std::vector<int>& closed) {
  ProcessResult result;
  if (options.file_size_limit >= 0) {
    ADD_FAILURE() << "file size limits are POSIX only";
    return result;
  }
  Handles handles;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  if (!CreatePipe(&out_read, &out_write, &inherited, 0) ||
      !CreatePipe(&err_read, &err_write, &inherited, 0)) {
    ADD_FAILURE() << "CreatePipe failed";
    return result;
  }
  handles.add(out_read);
  handles.add(out_write);
  handles.add(err_read);
  handles.add(err_write);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  const HANDLE null_input =
      handles.add(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr));

  // The program's path may be a POSIX one (Wine): made whole from the test's own folder.
  const std::wstring application = std::filesystem::absolute(utf8_path(argv[0])).wstring();
  std::wstring command_line = quoted(application);
  for (size_t i = 1; i < argv.size(); ++i)
    command_line += L" " + quoted(utf8_path(argv[i]).wstring());
  const std::wstring directory = utf8_path(options.working_directory).wstring();

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null_input;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  // A pipe closed at its reading end before the child starts: every write to it fails.
  HANDLE gone_read = nullptr, gone_write = nullptr;
  if (options.error_reader_gone) {
    if (!CreatePipe(&gone_read, &gone_write, &inherited, 0)) {
      ADD_FAILURE() << "CreatePipe failed";
      return result;
    }
    CloseHandle(gone_read);
    startup.hStdError = handles.add(gone_write);
  }
  // A closed standard stream is a missing standard handle.
  for (const int stream : closed) {
    (stream == 0   ? startup.hStdInput
     : stream == 1 ? startup.hStdOutput
                   : startup.hStdError) = nullptr;
  }
  PROCESS_INFORMATION process{};
  // Wine's loader now and then fails to start a process, with
  // ERROR_INTERNAL_ERROR; the program has not run, so it is started again.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started =
        CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       directory.empty() ? nullptr : directory.c_str(), &startup, &process);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  const DWORD start_error = started ? 0 : GetLastError();
  handles.close(out_write);
  handles.close(err_write);
  if (gone_write != nullptr) handles.close(gone_write);
  if (!started) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": error " << start_error;
    return result;
  }
  handles.add(process.hProcess);
  handles.add(process.hThread);
  std::thread out_reader([&result, out_read] { result.out = read_all(out_read); });
  result.err = read_all(err_read);
  out_reader.join();
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  result.exit_status = static_cast<int>(exit_code);
  return result;
}

}  // namespace test_support
