#include "front_end/posix/posix_player_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "front_end/core/failure.h"
#include "front_end/core/interrupt_cleanup.h"
#include "front_end/core/native_system.h"
#include "front_end/posix/posix_file.h"

namespace front_end {

namespace {

[[noreturn]] void fail_with(int error) {
  throw PlatformFailure(file_failure_message(error));
}

int open_at(int folder, const std::string& name, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The names of a folder's entries, "." and ".." left out.
std::vector<std::string> entry_names(int folder) {
  std::vector<std::string> names;
  const int listing_fd = open_at(folder, ".", O_RDONLY | O_DIRECTORY);
  if (listing_fd < 0) return names;
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

NameKind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return NameKind::kRegularFile;
  if (S_ISDIR(mode)) return NameKind::kFolder;
  return NameKind::kSpecialFile;
}

// Removes every entry of a private folder that is not a folder itself, then the folder.
void remove_work_folder(int parent, const std::string& name, int folder) {
  for (const std::string& entry : entry_names(folder)) ::unlinkat(folder, entry.c_str(), 0);
  ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

class PosixFolderLock : public FolderLock {
 public:
  explicit PosixFolderLock(UniqueFd fd) : fd_(std::move(fd)) {}

 private:
  UniqueFd fd_;  // closing the last descriptor releases the lock
};

// A run's private folder. Everything made in it is on the interrupt's list as long as it is
// there; the folder goes with the object.
class PosixWorkFolder : public WorkFolder {
 public:
  PosixWorkFolder(int parent, std::string name, UniqueFd fd, std::string path)
      : parent_(::fcntl(parent, F_DUPFD_CLOEXEC, 0)),
        name_(std::move(name)),
        fd_(std::move(fd)),
        path_(std::move(path)) {
    on_interrupt_.push_back(std::make_unique<RemovedOnInterrupt>(path_));
  }
  ~PosixWorkFolder() override { remove_work_folder(parent_.get(), name_, fd_.get()); }
  PosixWorkFolder(const PosixWorkFolder&) = delete;
  PosixWorkFolder& operator=(const PosixWorkFolder&) = delete;

  std::unique_ptr<RandomAccessFile> create_file(std::string_view name) override {
    const std::string file(name);
    on_interrupt_.push_back(std::make_unique<RemovedOnInterrupt>(path_ + "/" + file));
    const int fd = open_at(fd_.get(), file, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) fail_with(errno);
    return std::make_unique<PosixFile>(UniqueFd(fd));
  }

  std::unique_ptr<RandomAccessFile> open_file(std::string_view name) override {
    const int fd = open_at(fd_.get(), std::string(name), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) fail_with(errno);
    return std::make_unique<PosixFile>(UniqueFd(fd));
  }

  int run_inside(const std::function<int()>& command) override {
    const UniqueFd back(open_at(AT_FDCWD, ".", O_RDONLY | O_DIRECTORY));
    if (back.get() < 0 || ::fchdir(fd_.get()) != 0) fail_with(errno);
    struct ComeBack {
      int fd;
      // A descriptor of a folder that was entered before cannot fail to be entered again; the
      // screen is no place to say otherwise.
      ~ComeBack() { (void)!::fchdir(fd); }
    } come_back{back.get()};
    return command();
  }

  bool move_up(std::string_view name, std::string_view target) override {
    // rename replaces a file or a link, never a folder, and never writes through a link.
    if (::renameat(fd_.get(), std::string(name).c_str(), parent_.get(),
                   std::string(target).c_str()) == 0) {
      return true;
    }
    if (errno == ENOSPC || errno == EDQUOT) fail_with(errno);  // a folder that cannot grow
    return false;
  }

  std::int64_t room() override {
    struct statvfs disk {};
    if (::fstatvfs(fd_.get(), &disk) != 0) return -1;
    return static_cast<std::int64_t>(disk.f_bavail) * static_cast<std::int64_t>(disk.f_frsize);
  }

 private:
  UniqueFd parent_;  // its own descriptor of the player's folder, which may go first
  std::string name_;
  UniqueFd fd_;
  std::string path_;
  std::vector<std::unique_ptr<RemovedOnInterrupt>> on_interrupt_;
};

// A 64-bit mixer (splitmix64's finaliser): a different input gives a different output.
std::uint64_t mixed(std::uint64_t value) {
  value += 0x9E3779B97F4A7C15ull;
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// Bytes for a name when the system gives no random ones: the process, the time to the
// nanosecond and a count of the names made, mixed, so that each try has a name of its own.
void fallback_bytes(unsigned char* out, std::size_t count) {
  static std::uint64_t made = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t value = mixed((static_cast<std::uint64_t>(::getpid()) << 32) ^
                              (static_cast<std::uint64_t>(now.tv_sec) * 1000000000u) ^
                              static_cast<std::uint64_t>(now.tv_nsec));
  value = mixed(value + ++made);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<unsigned char>(value >> (8 * (i % 8)));
}

// A name for a work folder that no other run uses.
std::string unique_work_name(const WorkMark& mark, RandomBytes random_bytes) {
  unsigned char random[6] = {};
  if (!random_bytes(random, sizeof random)) fallback_bytes(random, sizeof random);
  std::string name = mark.folder_prefix;
  char hex[3];
  for (const unsigned char byte : random) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    name += hex;
  }
  return name;
}

// True when the folder holds the mark that the program writes into its work folders.
bool is_marked(int folder, const WorkMark& mark) {
  const UniqueFd file(open_at(folder, mark.file_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  if (file.get() < 0) return false;
  const std::string_view expected = mark.text;
  std::string content(expected.size() + 1, '\0');
  const ssize_t got = ::pread(file.get(), content.data(), content.size(), 0);
  return got == static_cast<ssize_t>(expected.size()) &&
         std::string_view(content.data(), expected.size()) == expected;
}

}  // namespace

bool remove_path_now(const char* path) noexcept {
  if (::unlink(path) == 0 || errno == ENOENT) return true;
  return ::rmdir(path) == 0 || errno == ENOENT;
}

bool system_random_bytes(unsigned char* out, std::size_t count) {
  return ::getrandom(out, count, GRND_NONBLOCK) == static_cast<ssize_t>(count);
}

PosixPlayerFolder::PosixPlayerFolder(const std::string& path, RandomBytes random)
    : fd_(open_at(AT_FDCWD, path, O_RDONLY | O_DIRECTORY)), random_(random) {
  if (fd_.get() < 0) fail_with(errno);
  char* absolute = ::realpath(path.c_str(), nullptr);
  path_ = absolute != nullptr ? absolute : path;
  std::free(absolute);
}

std::vector<FolderEntry> PosixPlayerFolder::regular_files() {
  std::vector<FolderEntry> files;
  for (const std::string& name : entry_names(fd_.get())) {
    struct stat status {};
    if (::fstatat(fd_.get(), name.c_str(), &status, 0) != 0 || !S_ISREG(status.st_mode)) continue;
    files.push_back({name, status.st_size});
  }
  std::sort(files.begin(), files.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return files;
}

NameKind PosixPlayerFolder::kind_of(std::string_view name) {
  const std::string file(name);
  struct stat status {};
  if (file.empty()) return NameKind::kNothing;
  if (::fstatat(fd_.get(), file.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? NameKind::kNothing : NameKind::kUnreachable;
  }
  if (!S_ISLNK(status.st_mode)) return kind_of_mode(status.st_mode);
  if (::fstatat(fd_.get(), file.c_str(), &status, 0) != 0) {
    return errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? NameKind::kDanglingLink
                                                                 : NameKind::kUnreachable;
  }
  return kind_of_mode(status.st_mode);
}

std::unique_ptr<RandomAccessFile> PosixPlayerFolder::open_for_reading(std::string_view name) {
  // Without O_NONBLOCK a FIFO would hang the open; only a regular file is kept.
  UniqueFd fd(open_at(fd_.get(), std::string(name), O_RDONLY | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return nullptr;
    fail_with(errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  return std::make_unique<PosixFile>(std::move(fd));
}

bool PosixPlayerFolder::same_file(std::string_view first, std::string_view second) {
  struct stat a {};
  struct stat b {};
  return ::fstatat(fd_.get(), std::string(first).c_str(), &a, 0) == 0 &&
         ::fstatat(fd_.get(), std::string(second).c_str(), &b, 0) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::unique_ptr<FolderLock> PosixPlayerFolder::lock() {
  // A descriptor of its own: the lock goes when it is closed, and flock needs no write access,
  // so that a read-only folder can be locked too.
  UniqueFd fd(open_at(fd_.get(), ".", O_RDONLY | O_DIRECTORY));
  if (fd.get() < 0) fail_with(errno);
  int locked = -1;
  do {
    locked = ::flock(fd.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0 && errno == EWOULDBLOCK) return nullptr;
  // A file system without locks cannot tell of another installer; the work goes on.
  return std::make_unique<PosixFolderLock>(std::move(fd));
}

void PosixPlayerFolder::remove_abandoned_work(const WorkMark& mark,
                                              const std::vector<std::string>& made_names) {
  for (const std::string& name : entry_names(fd_.get())) {
    if (name.rfind(mark.folder_prefix, 0) != 0) continue;
    const UniqueFd folder(open_at(fd_.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (folder.get() < 0 || !is_marked(folder.get(), mark)) continue;
    // Only the names that a run makes: anything else in it is not the installer's.
    for (const std::string& made : made_names) ::unlinkat(folder.get(), made.c_str(), 0);
    ::unlinkat(folder.get(), mark.file_name.c_str(), 0);
    ::unlinkat(fd_.get(), name.c_str(), AT_REMOVEDIR);
  }
}

std::unique_ptr<WorkFolder> PosixPlayerFolder::make_work_folder(const WorkMark& mark) {
  std::string name;
  for (int attempt = 0;; ++attempt) {
    name = unique_work_name(mark, random_);
    if (::mkdirat(fd_.get(), name.c_str(), 0700) == 0) break;
    if (errno != EEXIST) fail_with(errno);
    if (attempt == 10) throw PlatformFailure(failure_message::kFileAlreadyExists);
  }
  UniqueFd fd(open_at(fd_.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
  if (fd.get() < 0) {
    const int error = errno;
    ::unlinkat(fd_.get(), name.c_str(), AT_REMOVEDIR);
    fail_with(error);
  }
  auto work = std::make_unique<PosixWorkFolder>(fd_.get(), name, std::move(fd), path_ + "/" + name);
  work->create_file(mark.file_name)
      ->write_at(0, mark.text.data(), static_cast<std::int64_t>(mark.text.size()));
  return work;
}

}  // namespace front_end
