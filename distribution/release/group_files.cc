/*
 * Reads one of the group's files through a single descriptor. It checks the file's kind and size
 * with fstat on that same descriptor, then reads it under the same limit. A file that grew after
 * the check is therefore refused instead of being read past 64 MiB.
 */
#include "distribution/release/group_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/image/image_form.h"
#include "distribution/release/folder_access.h"

namespace release {

namespace {

std::string system_error(const std::string& name) {
  return name + ": " + std::strerror(errno);
}

}  // namespace

std::string read_group_file(const std::string& name, GroupFile which, std::string& bytes) {
  // Opened without waiting, so that a FIFO given by mistake is refused rather than waited on.
  const UniqueFd fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // Only a missing file gets the message for its kind; any other open error gives the system's
    // text.
    if (errno != ENOENT) return system_error(name);
    return name + (which == GroupFile::kPatch   ? ": patch introuvable"
                   : which == GroupFile::kImage ? ": image introuvable"
                                                : ": DAT introuvable");
  }
  struct stat status;
  if (::fstat(fd.get(), &status) != 0) return system_error(name);
  if (!S_ISREG(status.st_mode)) return name + ": ce n'est pas un fichier";
  const auto length = static_cast<std::uint64_t>(status.st_size);
  if (length > kLongestGroupFile) {
    // An image that is too long gets the image-form module's length message instead.
    if (which == GroupFile::kImage) {
      return common::describe_length_refusal(name, length, common::HeaderRule::kOptional);
    }
    return name + ": le fichier fait " + std::to_string(length) + " octets, bien plus " +
           (which == GroupFile::kPatch ? "qu'un patch de cette image" : "qu'un DAT de ce jeu") +
           " ; est-ce le bon fichier ?";
  }
  if (!read_rest(fd.get(), bytes, kLongestGroupFile)) {
    // read_rest sets EFBIG only past the limit. Since the size check already passed, that means
    // the file grew while it was read.
    if (errno != EFBIG) return system_error(name);
    return name + ": le fichier grandit pendant sa lecture";
  }
  return {};
}

}  // namespace release
