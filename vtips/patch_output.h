// The patch file that creation writes: an earlier file of its name is replaced
// only by a whole patch.
#pragma once

#include <cstdio>
#include <string>

#include "vtips/replacement_file.h"
#include "vtips/stream.h"

namespace vtips {

/// A patch written under a temporary name beside its final one, which it takes
/// only when it is whole and closed without error; given up, the temporary
/// file is removed. Where the name leads to a device or a pipe, that is
/// written directly.
class PatchOutput {
 public:
  /// Creates the file; on failure reports "<filename>: <system error>" and
  /// stays empty.
  explicit PatchOutput(const char* filename);
  /// Removes the temporary file unless commit() gave it its name.
  ~PatchOutput();
  PatchOutput(const PatchOutput&) = delete;
  PatchOutput& operator=(const PatchOutput&) = delete;

  /// The stream to write the patch to; nullptr when it could not be created.
  FILE* get() const { return stream_.get(); }

  /// Closes the file and gives it its final name; 0, or the errno of the failure.
  int commit();

 private:
  Stream stream_;
  std::string temporary_name_;
  std::string final_name_;
};

}  // namespace vtips
