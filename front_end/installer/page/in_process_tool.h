// The tool as the page runs it: the IPS tool's own apply, compiled into the
// page's program and called in process on the work folder's files, its
// messages relayed onto the screen as a command's output.
#pragma once

#include "front_end/installer/installer_system.h"

namespace front_end {

/// Applies a patch with vtips's apply_patch, as "vtips a PATCH zozez.tmp" would.
class InProcessTool : public PatchTool {
 public:
  /// Nothing to put in the work folder: the tool is the program's own code.
  void install(WorkFolder& work, CarriedPieces& pieces, const Texts& texts) override;
  /// Calls apply_patch inside the work folder, its messages relayed onto the screen as the
  /// tool's output, the success line held back; its exit status.
  int apply(Platform& platform, WorkFolder& work, const Texts& texts, const std::string& patch,
            bool& success_held) override;
};

}  // namespace front_end
