// The page's events turned into DOS key texts, as the terminal's bytes and the console's events
// are.
#include "front_end/web/page_events.h"

#include <gtest/gtest.h>

#include "front_end/core/dos_keys.h"

namespace front_end {
namespace {

using dos_key::extended;

TEST(PageEvents, Table) {
  const struct {
    std::string event;
    std::string key;
  } cases[] = {
      {"KArrowUp", extended(72)},
      {"KArrowDown", extended(80)},
      {"KArrowLeft", extended(75)},
      {"KArrowRight", extended(77)},
      {"KEnter", "\r"},
      {"KEscape", "\x1b"},
      {"KBackspace", "\b"},
      {"KHome", extended(71)},
      {"KPageDown", extended(81)},
      {"KDelete", extended(83)},
      {"KF1", extended(59)},
      {"KF10", extended(68)},
      {"KF11", extended(133)},
      {"KF12", extended(134)},
      {"KF13", ""},
      {"KF0", ""},
      {"Ka", "a"},
      {"K ", " "},
      {"K\xc3\xa9", "\x82"},  // é, as a French keyboard gives it
      {"K\xe2\x82\xac", ""},  // €: no CP437 glyph
      {"KShift", ""},
      {"KDead", ""},
      {"KUnidentified", ""},
      {"K", ""},
      {"T12,33", dos_key::tap({12, 33})},
      {"T1,1", dos_key::tap({1, 1})},
      {"T25,80", dos_key::tap({25, 80})},
      {"T0,5", ""},  // outside the screen
      {"T26,5", ""},
      {"T5,81", ""},
      {"T5", ""},
      {"T5,", ""},
      {"T5,6,7", ""},
      {"T-1,5", ""},
      {"F", extended(254)},  // a file given
      {"C", extended(253)},  // « Annuler »
      {"Fx", ""},
      {"", ""},
      {"Xsomething", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(dos_key_of_page_event(c.event), c.key);
  }
}

// A tap's key text gives its cell back, and no key's text is taken for a tap.
TEST(PageEvents, TapsAreToldFromKeys) {
  const auto cell = dos_key::tapped_cell(dos_key_of_page_event("T13,40"));
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(cell->row, 13);
  EXPECT_EQ(cell->column, 40);
  for (const char* key : {"KArrowUp", "KEnter", "Ka", "KF12"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(dos_key::tapped_cell(dos_key_of_page_event(key)).has_value());
  }
}

}  // namespace
}  // namespace front_end
