/*
 * Gathers what the installers need to know about a release line from the files in the staging
 * folder: the headered image, each add-on's patch, every combination's result, each earlier image
 * with its update patch, and the DAT. `gather_line` reads them in that order into `LineFacts`, and
 * the first read that fails ends it with `std::nullopt`, leaving the reason in `error`.
 * `line_piece` then passes the gathered facts to `common::release_line_piece`. A plan without a
 * release line reads nothing and yields empty facts.
 */
#include "distribution/release/line_piece.h"

#include "common/checksums/crc32.h"
#include "common/checksums/sha1.h"
#include "common/image/image_form.h"
#include "distribution/release/combinations.h"
#include "distribution/release/known_dumps.h"
#include "distribution/release/line_names.h"
#include "distribution/whole_file.h"
#include "front_end/core/cp437.h"

namespace release {

namespace {

// A DAT's name may be long: the screen shows a few lines of it at most.
constexpr std::size_t kLongestDumpName = 240;

// The sums of a file: its CRC32, its SHA-1 and its length in bytes, the length as a signed 64-bit
// count.
common::Checksums checksums_of(std::string_view bytes) {
  return {common::crc32_of(bytes), common::sha1_of(bytes), static_cast<std::int64_t>(bytes.size())};
}

}  // namespace

std::optional<LineFacts> gather_line(const ReleasePlan& plan, const Staging& staging,
                                     std::string& error) {
  LineFacts facts;
  // Nothing is read when the plan records no line, so the default facts stand.
  if (!plan.has_line()) return facts;
  common::ReleaseLine& line = facts.line;
  line.version = plan.version;
  line.rom_name = front_end::cp437_from_utf8(plan.rom_name);
  std::string bytes, image;
  if (!distribution::read_whole_file(staging.headered_image(), image, error)) return std::nullopt;
  // The sum is taken past the copier header; it is kept only to pick out the DAT dump that matches
  // the cartridge when no ROM name was given.
  const std::uint32_t cartridge_crc32 = common::crc32_of(common::after_copier_header(image));
  for (std::size_t i = 0; i < plan.add_ons.size(); ++i) {
    if (!distribution::read_whole_file(staging.add_on_patch(i), bytes, error)) return std::nullopt;
    // The add-on's second member is left empty here; the patch bytes go into `add_on_patches` at
    // the same index instead.
    line.add_ons.push_back({screen_label(plan.add_ons[i].name), {}});
    facts.add_on_patches.push_back(bytes);
  }
  // Each index from 0 to 2 to the power of the add-on count, minus one, has its own staged result:
  // 3 add-ons give 8 results, indexes 0 to 7. `bytes` is reused for every read.
  for (std::size_t add_ons = 0; add_ons < std::size_t{1} << plan.add_ons.size(); ++add_ons) {
    if (!distribution::read_whole_file(combination_result(staging, add_ons), bytes, error)) {
      return std::nullopt;
    }
    line.combinations.push_back(checksums_of(bytes));
  }
  for (std::size_t i = 0; i < plan.previous.size(); ++i) {
    std::string patch;
    if (!distribution::read_whole_file(staging.earlier_image(i), bytes, error) ||
        !distribution::read_whole_file(staging.update_patch(i), patch, error)) {
      return std::nullopt;
    }
    // The earlier entry keeps the first `kCopierHeaderLength` bytes as they are, and records sums
    // only for what follows them.
    line.earlier.push_back({plan.previous[i].name,
                            bytes.substr(0, common::kCopierHeaderLength),
                            checksums_of(common::after_copier_header(bytes)),
                            {}});
    facts.update_patches.push_back(std::move(patch));
  }
  if (!plan.dat_name.empty()) {
    if (!distribution::read_whole_file(staging.dat(), bytes, error)) return std::nullopt;
    for (const KnownDumpEntry& dump : read_dat(plan.dat_name, bytes).dumps) {
      // The name is converted to CP437 and then cut to at most 240 bytes.
      std::string name = front_end::cp437_from_utf8(dump.name).substr(0, kLongestDumpName);
      // Without --rom-name, the dump that the patch asks for is the one the DAT names so.
      if (dump.crc32 == cartridge_crc32 && line.rom_name.empty()) line.rom_name = name;
      line.known_dumps.push_back({std::move(name), dump.crc32});
    }
  }
  return facts;
}

std::string line_piece(const LineFacts& facts) {
  return common::release_line_piece(facts.line, facts.add_on_patches, facts.update_patches);
}

}  // namespace release
