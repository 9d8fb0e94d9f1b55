// The Windows layer's services: the console, file handles and the command
// interpreter named by COMSPEC.
#include "front_end/core/native_system.h"

#include <windows.h>

#include "front_end/core/cp437.h"
#include "front_end/windows/command_line_runner.h"
#include "front_end/windows/console_session.h"
#include "front_end/windows/wide_text.h"
#include "front_end/windows/windows_file.h"

namespace front_end {

bool prepare_process() {
  // A missing standard handle is not a number that a file could take on Windows; the console
  // check refuses such a start.
  return true;
}

namespace {

// The first argument of a command line as the C runtime splits it: blanks end it outside
// quotes, quotes group, and backslashes count only before a quote.
std::wstring first_argument(const wchar_t* line) {
  // The program's name: up to the closing quote, or up to a blank.
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  std::wstring argument;
  bool quoted = false;
  for (; *line != L'\0'; ++line) {
    if (*line == L'\\') {
      std::size_t count = 0;
      while (line[count] == L'\\') ++count;
      const bool before_quote = line[count] == L'"';
      argument.append(before_quote ? count / 2 : count, L'\\');
      line += count;
      if (before_quote && count % 2 == 1) {
        argument += L'"';  // an escaped quote; the loop steps over it
        continue;
      }
      --line;  // the loop steps to what follows the backslashes
      continue;
    }
    if (*line == L'"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (*line == L' ' || *line == L'\t')) break;
    argument += *line;
  }
  return argument;
}

}  // namespace

std::string enter_folder_of_given_image(int /*argc*/, char** /*argv*/) {
  // The wide command line, not the C runtime's ANSI arguments: names with accents survive.
  const std::wstring path = first_argument(::GetCommandLineW());
  const std::size_t slash = path.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const std::string cp437 = cp437_from_utf8(utf8_from_wide(name));
  if (name.empty() || wide_from_cp437(cp437) != name) return {};
  if (slash != std::wstring::npos) {
    // "C:\image.smc" is in the drive's root folder, "C:\" and not "C:".
    std::wstring folder = path.substr(0, slash);
    if (folder.empty() || (folder.size() == 2 && folder[1] == L':')) folder += L'\\';
    if (!::SetCurrentDirectoryW(folder.c_str())) return {};
  }
  return cp437;
}

std::unique_ptr<ConsoleSession> open_console_session() {
  const std::string problem = console_problem();
  if (!problem.empty()) {
    write_error_line(problem);
    return nullptr;
  }
  return std::make_unique<WindowsConsoleSession>();
}

FileOpener& native_file_opener() {
  static WindowsFileOpener opener;
  return opener;
}

CommandRunner& native_command_runner() {
  static CommandLineRunner runner;
  return runner;
}

}  // namespace front_end
