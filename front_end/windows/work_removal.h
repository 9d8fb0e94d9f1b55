// Removing what the installer made on Windows: a file or folder by its path,
// and only the entry itself; and, when the console closes, what the run was
// writing. A link is never removed through: Wine shows a Unix link to a file
// as the file, with the file's identity, and its delete removes the file that
// the link leads to, so the path that the system gives for the open entry
// must be the entry's own path in its folder.
#pragma once

#include <windows.h>

namespace front_end {

/// What a file or folder is, whatever name leads to it: its volume and its index there.
struct FileIdentity {
  DWORD volume = 0;      ///< the volume's serial number
  DWORD index_high = 0;  ///< the file index's upper half
  DWORD index_low = 0;   ///< the file index's lower half
  /// Both name the same file.
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of an open file or folder; all zero when the system does not say.
FileIdentity identity_of(HANDLE handle);

/// Removes the file, or the empty folder, at `path` (full, as CreateFileW takes it) when it is the
/// entry itself: not a link, and reached at that very name of its folder; with `made`, only when
/// it is that file. Never follows a link and never allocates. True when nothing is left there to
/// remove: the path bears nothing, or what it bears is not the installer's to remove; false while
/// it stays (still open elsewhere, a folder not yet empty or in use), so that it may be tried
/// again.
bool remove_entry_itself(const wchar_t* path, const FileIdentity* made = nullptr) noexcept;

/// Removes what the run was writing (the interrupt's list) when the console closes or is
/// interrupted: tries again while the console's other programs, which end on the same event, or
/// the program's own thread still hold it, for at most `budget_ms`. True when all of it went.
bool remove_interrupted_work(DWORD budget_ms) noexcept;

}  // namespace front_end
