#include "vtips/patch_output.h"

#include <cerrno>

#include "vtips/messages.h"

namespace vtips {

PatchOutput::PatchOutput(const char* filename) {
  Replacement replacement = create_replacement(filename);
  if (replacement.stream == nullptr) {
    report_file_error(filename, errno);
    return;
  }
  stream_ = buffered_stream(replacement.stream);
  temporary_name_ = std::move(replacement.temporary_name);
  final_name_ = std::move(replacement.final_name);
  if (!temporary_name_.empty()) remove_on_signal(temporary_name_);
}

PatchOutput::~PatchOutput() {
  stream_.reset();
  if (!temporary_name_.empty()) {
    remove_file(temporary_name_);
    keep_on_signal();
  }
}

int PatchOutput::commit() {
  if (const int error_number = close_stream(stream_); error_number != 0) return error_number;
  if (temporary_name_.empty()) return 0;
  if (const int error_number = rename_over(temporary_name_, final_name_); error_number != 0) {
    return error_number;
  }
  keep_on_signal();
  temporary_name_.clear();
  return 0;
}

}  // namespace vtips
