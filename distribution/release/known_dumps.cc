/*
 * Parses a DAT's bytes with pugixml and walks each game or machine element under the datafile
 * root, counting every rom entry it holds. It keeps an entry only when its size attribute is the
 * headerless cartridge length in decimal and its crc attribute is exactly eight hex digits. A
 * CRC-32 is kept once, under the first game name met, and a reading that keeps none carries a
 * refusal line.
 */
#include "distribution/release/known_dumps.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>

#include "common/image/image_form.h"

namespace release {

namespace {

// A number written in full in `base`, as a DAT's attributes hold them.
template <class Number>
bool parse_number(const char* text, int base, Number& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value, base);
  // The text must be non-empty and read to its end: "", "12x" or "0x1F" fail, and so does a value
  // too large for `Number`.
  return error == std::errc() && stop == end && text != end;
}

}  // namespace

DatReading read_dat(std::string_view name, std::string_view bytes) {
  DatReading reading;
  const std::string prefix = std::string(name) + ": ";
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    reading.fault = prefix + "ce n'est pas un DAT XML lisible (" + parsed.description() +
                    ", octet " + std::to_string(parsed.offset) + ")";
    return reading;
  }
  const pugi::xml_node root = document.child("datafile");
  if (!root) {
    reading.fault = prefix + "ce n'est pas un DAT au format Logiqx (pas d'élément <datafile>)";
    return reading;
  }
  for (const pugi::xml_node game : root.children()) {
    if (std::strcmp(game.name(), "game") != 0 && std::strcmp(game.name(), "machine") != 0) {
      continue;
    }
    for (const pugi::xml_node rom : game.children("rom")) {
      ++reading.roms;
      std::uint64_t size = 0;
      std::uint32_t crc32 = 0;
      // The length test comes before the hex parse because from_chars would also take fewer
      // digits, reading "abc" as 0xabc; an absent attribute gives "", which parse_number refuses.
      if (!parse_number(rom.attribute("size").value(), 10, size) ||
          size != common::kHeaderlessImageLength ||
          std::strlen(rom.attribute("crc").value()) != 8 ||
          !parse_number(rom.attribute("crc").value(), 16, crc32)) {
        continue;
      }
      const bool known =
          std::any_of(reading.dumps.begin(), reading.dumps.end(),
                      [crc32](const KnownDumpEntry& dump) { return dump.crc32 == crc32; });
      // A linear search over the dumps kept so far: a CRC listed again under another game only
      // adds to roms.
      if (!known) reading.dumps.push_back({game.attribute("name").value(), crc32});
    }
  }
  // roms still counts every entry seen, so the message can say how many were looked at, such as
  // "aucune de ses 3 entrées".
  if (reading.dumps.empty()) {
    reading.fault = prefix + "aucune de ses " + std::to_string(reading.roms) +
                    " entrées <rom> n'a la taille de la cartouche (" +
                    std::to_string(common::kHeaderlessImageLength) +
                    " octets, sans en-tête) avec un CRC32 : ce n'est pas un DAT de ce jeu";
  }
  return reading;
}

}  // namespace release
