// The names that Windows keeps for its devices, in UTF-8 and in UTF-16, by one rule: the
// reserved names in any letter case, with an extension or a colon, blanks before them dropped;
// names that only look like them are files.
#include "common/text/device_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeviceName, ReservedNamesInAnyCaseWithOrWithoutExtension) {
  const struct {
    const char* name;
    bool device;
  } cases[] = {
      {"CON", true},        {"con", true},      {"Prn", true},         {"aux", true},
      {"NUL", true},        {"COM1", true},     {"com9", true},        {"LPT1", true},
      {"lpt9", true},       {"CONIN$", true},   {"conout$", true},     {"con.old", true},
      {"NUL.tar.gz", true}, {"COM1:", true},    {"NUL .txt", true},    {"AUX.bps", true},
      {"COM0", false},      {"COM10", false},   {"LPT", false},        {"CONSOLE", false},
      {"NULL", false},      {"Korvath", false}, {"xCON", false},       {"CON_old", false},
      {".CON", false},      {"", false},        {"c\xC3\xB6n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(common::is_device_file_name(std::string(c.name)), c.device);
    const std::string narrow(c.name);
    if (narrow.find('\xC3') == std::string::npos) {
      EXPECT_EQ(common::is_device_file_name(std::wstring(narrow.begin(), narrow.end())), c.device);
    }
  }
}

}  // namespace
