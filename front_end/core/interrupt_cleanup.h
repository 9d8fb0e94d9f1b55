// What the front end is writing while an action runs, so that a signal or a
// closed console that ends the program in the middle removes it on its way
// out. The list is fixed-size and written without allocation, so that a
// signal handler may walk it, and read whole or not at all, so that the
// console's control thread may walk it while the program goes on.
#pragma once

#include <string_view>

namespace front_end {

/// While it lives, the path (absolute, as the system spells it: a file, or a folder that will be
/// empty by then) is removed if the program is ended from outside; nothing happens to it when
/// the object simply goes.
class RemovedOnInterrupt {
 public:
  /// Puts the path on the list; a path too long for the list, or a full list, is left out.
  explicit RemovedOnInterrupt(std::string_view path);
  /// Takes the path off the list.
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

 private:
  int slot_ = -1;
};

/// Removes one file or empty folder by its path, without allocating (unlink or rmdir on POSIX);
/// true when nothing is left there to remove, false when it stays for now (a file still open, a
/// folder still in use) and may go if tried again.
using PathRemover = bool (*)(const char* path) noexcept;

/// Removes every path on the list with `remove`, the latest put first, so that a folder goes
/// after the files in it; true when nothing on the list is left. A path that changes meanwhile is
/// left for another try. Async-signal-safe on POSIX when `remove` is: for the fatal signal
/// handler and the console's control events.
bool remove_on_interrupt(PathRemover remove) noexcept;

}  // namespace front_end
