// The known dumps read from a DAT with an XML parser: the entries of the cartridge's size with
// their game's name and CRC-32, a revision among them; what is not such a DAT is refused in one
// line that says where.
#include "distribution/release/known_dumps.h"

#include <gtest/gtest.h>

namespace {

const char* const kDat = R"dat(<?xml version="1.0"?>
<!DOCTYPE datafile PUBLIC "-//Logiqx//DTD ROM Management Datafile//EN" "http://www.logiqx.com/Dats/datafile.dtd">
<datafile>
  <header><name>Nintendo - Super Nintendo Entertainment System</name></header>
  <game name="Korvath (Japan)">
    <description>Korvath (Japan)</description>
    <rom name="Korvath (Japan).sfc" size="2097152" crc="1A2B3C4D" md5="00" sha1="00"/>
  </game>
  <game name="Korvath (Japan) (Rev 1)">
    <rom name="Korvath (Japan) (Rev 1).sfc" size="2097152" crc="deadbeef"/>
  </game>
  <game name="Korvath (Japan) (Beta)">
    <rom name="Korvath (Japan) (Beta).sfc" size="1048576" crc="01020304"/>
  </game>
  <game name="Korvath &amp; Co (Japan) (Alt)">
    <rom name="dup.sfc" size="2097152" crc="DEADBEEF"/>
    <rom name="bad.sfc" size="2097152" crc="xyz"/>
  </game>
  <machine name="Korvath (Japan) (Proto)">
    <rom name="proto.sfc" size="2097152" crc="0badf00d"/>
  </machine>
</datafile>
)dat";

TEST(KnownDumps, TheEntriesOfTheCartridgesSizeByName) {
  const release::DatReading reading = release::read_dat("korvath.dat", kDat);
  EXPECT_EQ(reading.fault, "");
  EXPECT_EQ(reading.roms, 6u);
  ASSERT_EQ(reading.dumps.size(), 3u);
  EXPECT_EQ(reading.dumps[0].name, "Korvath (Japan)");
  EXPECT_EQ(reading.dumps[0].crc32, 0x1A2B3C4Du);
  // A revision, by its own name; the same CRC-32 again keeps its first name.
  EXPECT_EQ(reading.dumps[1].name, "Korvath (Japan) (Rev 1)");
  EXPECT_EQ(reading.dumps[1].crc32, 0xDEADBEEFu);
  EXPECT_EQ(reading.dumps[2].name, "Korvath (Japan) (Proto)");
}

TEST(KnownDumps, WhatIsNoDatOfTheGameIsRefused) {
  const struct {
    const char* bytes;
    const char* says;
  } cases[] = {
      {"<datafile><game name=\"K\"><rom size=\"2097152\" crc=\"00000000\"></game>",
       "korvath.dat: ce n'est pas un DAT XML lisible (Start-end tags mismatch, octet "},
      {"ROM database export", "korvath.dat: ce n'est pas un DAT XML lisible (No document element"},
      {"<softwarelist/>", "korvath.dat: ce n'est pas un DAT au format Logiqx"},
      {"<datafile><game name=\"K\"><rom size=\"1048576\" crc=\"00000000\"/></game></datafile>",
       "korvath.dat: aucune de ses 1 entrées <rom> n'a la taille de la cartouche (2097152 octets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const release::DatReading reading = release::read_dat("korvath.dat", c.bytes);
    EXPECT_TRUE(reading.fault.starts_with(c.says)) << reading.fault;
  }
}

}  // namespace
