// The four-line header at the top of every screen of the front end, and the
// colours that the screens use.
#pragma once

#include "front_end/core/platform.h"
#include "front_end/installer/texts.h"

namespace front_end {

/// The text colours by their DOS numbers.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kLightGrey = 7;
inline constexpr int kWhite = 15;
}  // namespace colour

/// Clears the screen and prints the four header lines; the cursor ends at row 5, colours 7 on 0.
void draw_header(Platform& platform, const Texts& texts);

}  // namespace front_end
