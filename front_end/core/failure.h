// How the front end's operations end the run: a failure that the failure
// report shows, or the program's normal end. Both unwind to main, so that every
// file, descriptor and terminal mode is released on the way out.
#pragma once

#include <stdexcept>
#include <string>

namespace front_end {

/// A failed operation; what() is the message of the failure report, e.g. "Illegal function call".
class PlatformFailure : public std::runtime_error {
 public:
  /// Carries the message that the failure report prints.
  explicit PlatformFailure(const std::string& message) : std::runtime_error(message) {}
};

/// Thrown by end_program: the run is over; main returns 0 once it has unwound.
class ProgramEnd {};

/// The failure messages, written once so that every operation uses the same bytes.
namespace failure_message {
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kTooManyFiles = "Too many files";
inline constexpr const char* kPathFileAccessError = "Path/File access error";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kBadRecordNumber = "Bad record number";
inline constexpr const char* kBadFileNameOrNumber = "Bad file name or number";
inline constexpr const char* kFileAlreadyOpen = "File already open";
inline constexpr const char* kFileAlreadyExists = "File already exists";
inline constexpr const char* kOutOfData = "Out of DATA";
}  // namespace failure_message

}  // namespace front_end
