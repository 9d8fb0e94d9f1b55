// The program's entry on POSIX systems.
#include "common/posix/process_start.h"
#include "vtips/command_line.h"

int main(int argc, char** argv) {
  // A closed standard descriptor would be taken by the next file opened, and messages meant for
  // standard error would be written into that file.
  if (!common::open_closed_standard_streams()) return 1;
  // Past a file size limit, a write should fail with EFBIG and be reported, not kill the tool.
  common::ignore_file_size_signal();
  // Standard error may be a pipe whose reader has gone (`vtips a ... 2>&1 | head -1`): the
  // messages are lost, the patch is applied or created all the same.
  common::ignore_broken_pipe_signal();
  return vtips::vtips_main(argc, argv);
}
