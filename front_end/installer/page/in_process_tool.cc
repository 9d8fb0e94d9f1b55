#include "front_end/installer/page/in_process_tool.h"

#include "front_end/core/cp437.h"
#include "vtips/apply.h"
#include "vtips/messages.h"

namespace front_end {

void InProcessTool::install(WorkFolder&, CarriedPieces&, const Texts&) {}

int InProcessTool::apply(Platform& platform, WorkFolder& work, const Texts& texts,
                         const std::string& patch_name, bool& success_held) {
  const std::string patch = utf8_from_cp437(patch_name);
  const std::string target = utf8_from_cp437(texts.temporary_image_name);
  const auto run_tool = [&](const CommandOutput& output) {
    // The tool's messages go to the screen for this run only.
    vtips::setup_message_stream(output);
    int status = 1;
    try {
      status = vtips::apply_patch(patch.c_str(), target.c_str());
    } catch (...) {
      vtips::flush_messages();
      throw;
    }
    vtips::flush_messages();
    return status;
  };
  return work.run_inside(
      [&] { return platform.relay_output(run_tool, texts.tool_success_text, &success_held); });
}

}  // namespace front_end
