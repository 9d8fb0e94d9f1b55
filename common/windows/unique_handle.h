// A Windows handle that is closed when its owner goes, for both programs.
#pragma once

#include <windows.h>

#include <utility>

namespace common {

/// Owns a handle and closes it; nullptr and INVALID_HANDLE_VALUE both mean none.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  /// Takes ownership of `handle`.
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  /// The handle, still owned.
  HANDLE get() const { return handle_; }

  /// True when a handle is owned.
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

  /// Where a call that creates a handle puts it; whatever was owned is closed first.
  HANDLE* out() {
    reset();
    return &handle_;
  }

  /// Gives the handle up without closing it.
  HANDLE release() { return std::exchange(handle_, nullptr); }

  /// Closes the handle owned, if any, and owns `handle` instead.
  void reset(HANDLE handle = nullptr) {
    if (valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace common
