// What a release records for its installers beyond the plain translation: its version, the
// add-ons that a player may choose (each an IPS patch over the translation, applied in the
// release's order), each combination's result, the translated images of earlier versions with
// the patch that updates each one to this version, and the known dumps of the cartridge by name.
// The release writes it as a piece of the distribution file and of the page, behind the patch;
// every installer reads it as it stands. Texts are CP437 bytes, as the screen shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/image/image_form.h"
#include "common/image/image_knowledge.h"

namespace common {

/// The most add-ons that a release offers.
inline constexpr std::size_t kMostAddOns = 4;
/// The most characters of an add-on's label, which the installer shows on one menu bar.
inline constexpr std::size_t kLongestAddOnLabel = 30;

/// Where a patch lies in the piece, from the piece's first byte.
struct PatchPlace {
  std::uint64_t offset = 0;  ///< its first byte
  std::uint64_t length = 0;  ///< how many bytes it has
};

/// An add-on that the player may choose.
struct AddOn {
  std::string label;  ///< what the installer shows (CP437)
  PatchPlace patch;   ///< its IPS patch, for the translated image with its copier header
};

/// An earlier version's translated image, which the installer updates to this version.
struct EarlierVersion {
  std::string version;  ///< its version, as the release names it (ASCII)
  std::string header;   ///< its copier header (kCopierHeaderLength bytes)
  Checksums data;       ///< its bytes after the copier header: the image without header
  PatchPlace update;    ///< the IPS patch from it, with its header, to this version's
};

/// A dump of the cartridge that a DAT of known dumps names.
struct KnownDump {
  std::string name;     ///< its name in the DAT (CP437)
  std::uint32_t crc32;  ///< the CRC-32 of its cartridge data
};

/// Everything of the release line that the installers know.
struct ReleaseLine {
  std::string version;   ///< this release's version (ASCII); empty when it was not given
  std::string rom_name;  ///< the name of the dump that the patch asks for (CP437); may be empty
  std::vector<AddOn> add_ons;  ///< in the release's order
  /// The result of each combination of add-ons, the plain translation with its copier header
  /// and the add-ons whose bits are set in the index (bit i: add-on i) applied in order; entry 0
  /// is the plain translation itself.
  std::vector<Checksums> combinations;
  std::vector<EarlierVersion> earlier;  ///< the earlier versions, in the release's order
  std::vector<KnownDump> known_dumps;   ///< in the DAT's order

  /// True when the release records nothing beyond the plain translation.
  bool empty() const {
    return version.empty() && rom_name.empty() && add_ons.empty() && earlier.empty() &&
           known_dumps.empty();
  }
};

/// The piece that records `line`, with the add-ons' patches (one for each add-on, in order) and
/// the earlier versions' update patches (likewise) behind it; the places in `line` are set here.
/// Empty when the line records nothing.
std::string release_line_piece(ReleaseLine line, const std::vector<std::string>& add_on_patches,
                               const std::vector<std::string>& update_patches);

/// How many bytes at the start of a piece give the length of the whole table of the line.
inline constexpr std::size_t kReleaseLineHead = 20;

/// The length of the table that a piece's first kReleaseLineHead bytes announce (the head
/// included); nothing when they are not the head of a release line.
std::optional<std::uint64_t> release_line_table_length(std::string_view head);

/// The line that a piece's table records (the piece's first release_line_table_length bytes);
/// nothing when they are not a whole table, or a patch place lies outside a piece of
/// `piece_length` bytes. An empty table gives an empty line.
std::optional<ReleaseLine> read_release_line(std::string_view table, std::uint64_t piece_length);

/// True when two sums are those of the same bytes.
bool same_checksums(const Checksums& a, const Checksums& b);

}  // namespace common
