#include "front_end/installer/header.h"

namespace front_end {

void draw_header(Platform& platform, const Texts& texts) {
  platform.clear_screen();
  platform.set_colors(colour::kWhite, colour::kBlack);
  platform.print_line(texts.title_line);
  platform.set_colors(colour::kLightGrey, colour::kBlack);
  platform.print_line(texts.help_line);
  platform.print_line(texts.credit_line);
  platform.print_line(texts.notice_line);
}

}  // namespace front_end
