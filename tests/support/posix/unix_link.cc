// Unix links on POSIX systems.
#include <unistd.h>

#include "tests/support/test_support.h"

namespace test_support {

bool make_unix_link(const std::string& target, const std::string& link) {
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

}  // namespace test_support
