// The tool as Linux and Windows run it: its program taken out into the work
// folder and started there by the command interpreter, as a command line.
#pragma once

#include "front_end/installer/installer_system.h"

namespace front_end {

/// Runs "vtips.exe a PATCH zozez.tmp" in the work folder.
class CommandLineTool : public PatchTool {
 public:
  void install(WorkFolder& work, CarriedPieces& pieces, const Texts& texts) override;
  int apply(Platform& platform, WorkFolder& work, const Texts& texts, const std::string& patch,
            bool& success_held) override;
};

}  // namespace front_end
