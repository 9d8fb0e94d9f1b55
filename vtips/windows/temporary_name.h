// Names of temporary files of this process's own.
#pragma once

#include <windows.h>

#include <string>

namespace vtips {

/// Temporary names tried before giving up.
inline constexpr unsigned kMostAttempts = 1000;

/// A name ending of this process's own: the prefix, the process, the attempt.
inline std::wstring unique_suffix(const wchar_t* prefix, unsigned attempt) {
  return prefix + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) +
         L".tmp";
}

}  // namespace vtips
