// A stand-in for the command interpreter: appends the command line it was
// given (after its own name) as UTF-8 to the file that ZOZEZ_RECORD names,
// counts the bytes of its standard input, and writes a line in UTF-8 to
// standard output and one to standard error.
#include <windows.h>

#include <string>

namespace {

std::string utf8_of(const wchar_t* wide) {
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.resize(text.empty() ? 0 : text.size() - 1);
  return text;
}

void write_to(HANDLE handle, const std::string& bytes) {
  DWORD written = 0;
  ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The command line without the program's name, which may be quoted.
std::string arguments_of(std::string line) {
  std::size_t end = 0;
  if (!line.empty() && line[0] == '"') {
    end = line.find('"', 1);
    end = end == std::string::npos ? line.size() : end + 1;
  } else {
    end = line.find(' ');
    if (end == std::string::npos) end = line.size();
  }
  while (end < line.size() && line[end] == ' ') ++end;
  return line.substr(end);
}

}  // namespace

int main() {
  const std::string arguments = arguments_of(utf8_of(::GetCommandLineW()));
  char input[256];
  DWORD got = 0;
  std::size_t input_bytes = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), input, sizeof input, &got, nullptr) &&
         got > 0) {
    input_bytes += got;
  }
  wchar_t log[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"ZOZEZ_RECORD", log, MAX_PATH) > 0) {
    const HANDLE file = ::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    write_to(file, arguments + "|" + std::to_string(input_bytes) + "\n");
    ::CloseHandle(file);
  }
  write_to(::GetStdHandle(STD_OUTPUT_HANDLE), "ouvert à côté\n");
  write_to(::GetStdHandle(STD_ERROR_HANDLE), "sur l'erreur\n");
  return 3;
}
