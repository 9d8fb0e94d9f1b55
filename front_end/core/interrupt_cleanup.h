// The files that the front end is writing while an action runs, so that a
// signal or a closed console that ends the program in the middle removes them
// on its way out. The list is fixed-size and written without allocation, so
// that a signal handler may walk it.
#pragma once

#include <string_view>

namespace front_end {

/// While it lives, the file (CP437 name, current folder) is removed if the program is ended from
/// outside; nothing happens to it when the object simply goes.
class RemovedOnInterrupt {
 public:
  /// Puts the name on the list; a name too long for the list, or a full list, is left out.
  explicit RemovedOnInterrupt(std::string_view name);
  /// Takes the name off the list.
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

 private:
  int slot_ = -1;
};

/// Removes one file by its name, without allocating (unlink, DeleteFileW).
using FileRemover = void (*)(const char* name) noexcept;

/// Removes every file on the list with `remove`. Async-signal-safe on POSIX when `remove` is:
/// for the fatal signal handler and the console's close event.
void remove_files_on_interrupt(FileRemover remove) noexcept;

}  // namespace front_end
