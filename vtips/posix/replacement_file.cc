#include "vtips/replacement_file.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "vtips/file_system.h"
#include "vtips/posix/descriptor.h"

namespace vtips {

namespace {

// The permissions that "wb" would give a new file: those of the file it
// replaces, or the default ones less the process's mask.
mode_t permissions_for(const struct stat* replaced) {
  if (replaced != nullptr) return replaced->st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file that a signal removes before it ends the program, and whether it is to.
char file_removed_on_signal[PATH_MAX];
volatile std::sig_atomic_t removal_armed = 0;

// The signals that end the program by default and that a user sends. SIGPIPE is
// ignored from the start (posix/main.cc): a write to a closed pipe fails instead.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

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
      replacement.stream = open_file_stream(filename, "wb");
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
    replacement.stream = open_file_stream(filename, "wb");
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
