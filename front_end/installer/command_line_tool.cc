#include "front_end/installer/command_line_tool.h"

namespace front_end {

void CommandLineTool::install(WorkFolder& work, CarriedPieces& pieces, const Texts& texts) {
  pieces.write_tool(*work.create_file(texts.tool_file_name));
}

int CommandLineTool::apply(Platform& platform, WorkFolder& work, const Texts& texts,
                           const std::string& patch, bool& success_held) {
  return work.run_inside([&] {
    return platform.run_command(tool_command(texts, patch), texts.tool_success_text, &success_held);
  });
}

}  // namespace front_end
