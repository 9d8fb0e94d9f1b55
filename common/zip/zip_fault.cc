/*
 * Gives each ZipFault a short English name for logs and test messages.
 */
#include "common/zip/zip_fault.h"

namespace common {

std::string_view name_of(ZipFault fault) {
  switch (fault) {
    case ZipFault::kNone:
      return "none";
    case ZipFault::kReadFailed:
      return "read failed";
    case ZipFault::kDamaged:
      return "damaged";
    case ZipFault::kZip64:
      return "ZIP64";
    case ZipFault::kEncrypted:
      return "encrypted";
    case ZipFault::kUnsupportedMethod:
      return "unsupported method";
    case ZipFault::kCorruptData:
      return "corrupt data";
    case ZipFault::kSizeMismatch:
      return "size mismatch";
    case ZipFault::kCrcMismatch:
      return "CRC mismatch";
    case ZipFault::kInflaterFailed:
      return "inflater failed";
  }
  // Reached only by a value outside the named enumerators, such as an integer cast to ZipFault.
  return "unknown";
}

}  // namespace common
