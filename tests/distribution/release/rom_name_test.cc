// The ROM's name that the patches for emulators bear: a file name on Linux and Windows alike,
// counted in characters whatever the bytes, never a Windows device, never the release's own
// patch.
#include "distribution/release/rom_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kNotAFileName =
    ": ce nom ne peut pas être un nom de fichier (ni / \\ : * ? \" < > |, ni point ou espace au "
    "début ou à la fin)";
constexpr const char* kTooLongOrControl =
    "--rom-name: le nom donné ne peut pas être un nom de fichier (64 caractères au plus, sans "
    "caractère de contrôle)";

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(RomName, WhichNamesAreTaken) {
  const struct {
    std::string name;
    std::string line;
  } cases[] = {
      {"Korvath (Japan)", ""},
      {"Korvath – Épopée [T+Fre]", ""},
      {repeated("ス", 64), ""},
      {repeated("a", 64), ""},
      {"COM10", ""},
      {"Console", ""},
      {repeated("ス", 65), kTooLongOrControl},
      {repeated("a", 65), kTooLongOrControl},
      {"a\tb", kTooLongOrControl},
      {"a\177b", kTooLongOrControl},
      {"a\302\205b", kTooLongOrControl},      // NEL, a C1 control
      {"a\342\200\250b", kTooLongOrControl},  // the line separator
      {"Korvath: Japan", std::string("--rom-name Korvath: Japan") + kNotAFileName},
      {"a/b", std::string("--rom-name a/b") + kNotAFileName},
      {"a\\b", std::string("--rom-name a\\b") + kNotAFileName},
      {"Korvath.", std::string("--rom-name Korvath.") + kNotAFileName},
      {".Korvath", std::string("--rom-name .Korvath") + kNotAFileName},
      {" Korvath", std::string("--rom-name  Korvath") + kNotAFileName},
      {"", std::string("--rom-name ") + kNotAFileName},
      {"ZoZez",
       "--rom-name ZoZez: c'est le nom du patch zozez.ips de la version ; donnez le nom de la rom, "
       "par exemple \"Korvath (Japan)\""},
      {"a\377b",
       "--rom-name: le nom donné n'est pas écrit en UTF-8 ; donnez-le tel qu'il s'affiche, par "
       "exemple \"Korvath (Japan)\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(release::describe_rom_name_fault(c.name), c.line);
  }
}

TEST(RomName, WindowsDevicesAreRefused) {
  for (const char* name : {"CON", "aux", "NUL", "com1", "LPT9", "con.old", "Prn.txt", "nul .x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(release::describe_rom_name_fault(name),
              std::string("--rom-name ") + name +
                  ": c'est un nom que Windows réserve à un périphérique, qu'aucun programme de "
                  "Windows ne peut ouvrir comme un fichier ; donnez le nom de la rom, par exemple "
                  "\"Korvath (Japan)\"");
  }
}

}  // namespace
