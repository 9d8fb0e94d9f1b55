#include "vtips/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vtips {

namespace {

// Closes a descriptor when it goes away, unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      const int saved_errno = errno;
      ::close(fd_);
      errno = saved_errno;
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    Descriptor old(fd_);
    fd_ = fd;
  }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool is_pipe(mode_t mode) {
  return S_ISFIFO(mode) || S_ISSOCK(mode);
}

// The refusal of what a name led to when opened for reading, or 0.
int refusal_of(mode_t mode, FileKinds accepted) {
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISREG(mode) || (accepted == FileKinds::kRegularOrPipe && is_pipe(mode))) return 0;
  return EINVAL;
}

// A stream over fd, which it then owns; nullptr with errno set, fd closed, on failure.
FILE* stream_over(Descriptor& fd, const char* mode) {
  FILE* const stream = ::fdopen(fd.get(), mode);
  if (stream != nullptr) fd.release();
  return stream;
}

FILE* open_for_writing(const char* filename) {
  FILE* const stream = std::fopen(filename, "wb");
  if (stream == nullptr) return nullptr;
  struct stat info {};
  if (::fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}

// The permissions that "wb" would give a new file: those of the file it
// replaces, or the default ones less the process's mask.
mode_t permissions_for(const struct stat* replaced) {
  if (replaced != nullptr) return replaced->st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Creates a new file from the template (ending in XXXXXX); -1 with errno set.
int create_unique(std::string& name_template) {
  return ::mkostemp(name_template.data(), O_CLOEXEC);
}

// The file that a signal removes before it ends the program, and whether it is to.
char file_removed_on_signal[PATH_MAX];
volatile std::sig_atomic_t removal_armed = 0;

// The signals that end the program by default and that a user or a closed
// pipe sends.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void remove_then_end(int signal_number) {
  if (removal_armed) ::unlink(file_removed_on_signal);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Creates a new file named after final_name in its folder, with the given
// permissions, and stores its name; nullptr with errno set on failure.
FILE* create_temporary_beside(const std::string& final_name, mode_t permissions,
                              std::string& name) {
  name = final_name + ".XXXXXX";
  Descriptor fd(create_unique(name));
  if (fd.get() < 0 && errno == ENAMETOOLONG) {
    // No room for a suffix in the name: a short name in the same folder.
    const size_t slash = final_name.rfind('/');
    name = final_name.substr(0, slash == std::string::npos ? 0 : slash + 1) + "vtips-XXXXXX";
    fd.reset(create_unique(name));
  }
  FILE* const stream =
      fd.get() < 0 || ::fchmod(fd.get(), permissions) != 0 ? nullptr : stream_over(fd, "wb");
  if (stream == nullptr) {
    const int error_number = errno;
    if (fd.get() >= 0) ::unlink(name.c_str());
    name.clear();
    errno = error_number;
  }
  return stream;
}

}  // namespace

FILE* open_file_stream(const char* filename, const char* mode, FileKinds accepted) {
  if (std::strcmp(mode, "wb") == 0) return open_for_writing(filename);
  const bool for_update = std::strcmp(mode, "r+b") == 0;
  // A FIFO that may be read is opened as it is, waiting for its writer; any
  // other name is opened without waiting (a FIFO would wait for a writer, a
  // serial line for its carrier) and refused before it is read if it is not
  // a file that may be read here.
  struct stat named {};
  const bool awaited_pipe = accepted == FileKinds::kRegularOrPipe &&
                            ::stat(filename, &named) == 0 && S_ISFIFO(named.st_mode);
  const int flags = (for_update ? O_RDWR : O_RDONLY) | O_CLOEXEC | (awaited_pipe ? 0 : O_NONBLOCK);
  Descriptor fd(::open(filename, flags));
  if (fd.get() < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return nullptr;
  if (const int refusal = refusal_of(info.st_mode, accepted); refusal != 0) {
    errno = refusal;
    return nullptr;
  }
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return nullptr;
  return stream_over(fd, for_update ? "r+b" : "rb");
}

bool is_regular_file(FILE* stream) {
  struct stat info {};
  return ::fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode);
}

FILE* open_spool_file() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  // A file without a name where the system allows it: nothing is left behind,
  // whatever ends the program.
  Descriptor fd(::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    std::string name = std::string(folder) + "/vtips-XXXXXX";
    fd.reset(create_unique(name));
    if (fd.get() < 0) return nullptr;
    ::unlink(name.c_str());
  }
  return stream_over(fd, "w+b");
}

int stream_file_size(FILE* stream, off_t* size) {
  if (fseeko(stream, 0, SEEK_END) != 0 || (*size = ftello(stream)) < 0 ||
      fseeko(stream, 0, SEEK_SET) != 0) {
    return errno;
  }
  return 0;
}

ptrdiff_t read_at(FILE* stream, void* buffer, size_t count, off_t offset) {
  ssize_t n;
  do {
    n = ::pread(fileno(stream), buffer, count, offset);
  } while (n < 0 && errno == EINTR);
  return n;
}

ptrdiff_t write_at(FILE* stream, const void* buffer, size_t count, off_t offset) {
  ssize_t n;
  do {
    n = ::pwrite(fileno(stream), buffer, count, offset);
  } while (n < 0 && errno == EINTR);
  return n;
}

int truncate(const char* filename, off_t size) {
  const int fd = ::open(filename, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error_number = 0;
  if (::ftruncate(fd, size) != 0) error_number = errno;
  if (::close(fd) != 0 && error_number == 0) error_number = errno;
  return error_number;
}

bool names_open_file(const char* filename, FILE* stream) {
  struct stat named {};
  struct stat open {};
  return ::stat(filename, &named) == 0 && ::fstat(fileno(stream), &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool same_open_file(FILE* first, FILE* second) {
  struct stat first_info {};
  struct stat second_info {};
  return ::fstat(fileno(first), &first_info) == 0 && ::fstat(fileno(second), &second_info) == 0 &&
         first_info.st_dev == second_info.st_dev && first_info.st_ino == second_info.st_ino;
}

Replacement create_replacement(const char* filename) {
  Replacement replacement;
  replacement.final_name = filename;
  // Through a link the file it leads to is replaced, as "wb" would write it,
  // not the link; a link that leads nowhere is written through as before.
  struct stat info {};
  if (::lstat(filename, &info) == 0 && S_ISLNK(info.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(filename, nullptr),
                                                               &std::free);
    if (resolved == nullptr) {
      replacement.stream = open_for_writing(filename);
      return replacement;
    }
    replacement.final_name = resolved.get();
  }
  const bool exists = ::stat(replacement.final_name.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return replacement;
  if (exists && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return replacement;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    replacement.stream = open_for_writing(filename);
    return replacement;
  }
  if (exists && ::access(replacement.final_name.c_str(), W_OK) != 0) return replacement;

  replacement.stream =
      create_temporary_beside(replacement.final_name, permissions_for(exists ? &info : nullptr),
                              replacement.temporary_name);
  return replacement;
}

int rename_over(const std::string& temporary_name, const std::string& final_name) {
  return ::rename(temporary_name.c_str(), final_name.c_str()) == 0 ? 0 : errno;
}

void remove_file(const std::string& name) {
  ::unlink(name.c_str());
}

void remove_on_signal(const std::string& name) {
  if (name.size() >= sizeof file_removed_on_signal) return;
  removal_armed = 0;
  std::memcpy(file_removed_on_signal, name.c_str(), name.size() + 1);
  static bool installed = false;
  if (!installed) {
    installed = true;
    for (const int signal_number : kEndingSignals) {
      struct sigaction action {};
      struct sigaction previous {};
      action.sa_handler = remove_then_end;
      sigemptyset(&action.sa_mask);
      // A signal that the program was started to ignore stays ignored.
      if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL) {
        ::sigaction(signal_number, &action, nullptr);
      }
    }
  }
  removal_armed = 1;
}

void keep_on_signal() {
  removal_armed = 0;
}

}  // namespace vtips
