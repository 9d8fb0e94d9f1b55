/*
 * Makes and verifies the two headerless patches for emulators. The BPS is encoded in memory,
 * written, then decoded onto the source. The IPS is derived from the group's headered patch,
 * written, then applied by the external tool to a scratch copy of the headerless image and read
 * back. Each function returns "" on success, or one French line that names the item.
 */
#include "distribution/release/emulator_patches.h"

#include <optional>

#include "common/bps/bps_decoder.h"
#include "common/bps/bps_encoder.h"
#include "common/image/image_form.h"
#include "common/ips/headerless.h"
#include "distribution/release/tool_run.h"
#include "distribution/whole_file.h"

namespace release {

namespace {

// What is wrong with a BPS patch or its source, in the words a translation group reads.
std::string describe(bps::DecodeFault fault) {
  // Gives each decoder fault in the group's words. kNone gives "", which matches the
  // empty-on-success convention. A value outside the listed ones falls through to the final
  // return.
  switch (fault) {
    case bps::DecodeFault::kNone:
      return {};
    case bps::DecodeFault::kNotBps:
      return "ce n'est pas un patch BPS (il ne commence pas par \"BPS1\")";
    case bps::DecodeFault::kCut:
      return "le patch BPS s'arrête avant sa fin";
    case bps::DecodeFault::kWrongPatchChecksum:
      return "le CRC32 du patch ne correspond pas à son contenu : le fichier est abîmé";
    case bps::DecodeFault::kWrongSource:
      return "la rom sans en-tête n'est pas celle pour laquelle le patch a été fait (taille ou "
             "CRC32)";
    case bps::DecodeFault::kBadAction:
      return "une action du patch lit ou écrit hors de la rom ou du résultat";
    case bps::DecodeFault::kWrongTarget:
      return "le résultat n'a pas la taille ou le CRC32 que le patch annonce";
    case bps::DecodeFault::kTooLarge:
      return "le patch annonce un résultat de plus de 256 Mio";
  }
  return {};
}

// Turns the atomic write's bool-and-error result into the same "" or message convention that its
// callers use.
std::string write_item(const std::string& item, const std::string& bytes) {
  std::string error;
  if (!distribution::write_file_atomically(item, bytes, distribution::FileMode::kData, error)) {
    return error;
  }
  return {};
}

}  // namespace

std::string make_checked_bps(const std::string& item, std::string_view source,
                             std::string_view target) {
  const std::string patch = bps::encode(source, target);
  // The file is written before the check. The decode then works on the patch in memory, not on the
  // file read back.
  if (std::string error = write_item(item, patch); !error.empty()) return error;
  const bps::Decoded decoded = bps::decode(patch, source);
  if (decoded.fault != bps::DecodeFault::kNone) return item + ": " + describe(decoded.fault);
  // A decode without any fault can still differ from the target, so the bytes are compared as
  // well.
  if (decoded.target != target) {
    return item + ": appliqué à la rom sans en-tête, il ne donne pas l'image traduite sans en-tête";
  }
  return {};
}

std::string make_checked_headerless_ips(const std::string& item, std::string_view patch,
                                        std::string_view image, std::string_view translated,
                                        const std::string& tool, const std::string& scratch) {
  // Both images lose their copier header, so the derived patch and the comparison work on
  // cartridge data alone.
  const std::string_view cartridge = common::after_copier_header(image);
  const std::string_view expected = common::after_copier_header(translated);
  const std::optional<std::string> headerless =
      ips::smallest_without_header(patch, common::kCopierHeaderLength, cartridge, expected);
  // When no headerless patch comes out, nothing is written.
  if (!headerless) return item + ": le patch n'est pas complet";
  if (std::string error = write_item(item, *headerless); !error.empty()) return error;
  std::string applied, error;
  if (!distribution::write_file_atomically(scratch, std::string(cartridge),
                                           distribution::FileMode::kData, error)) {
    return error;
  }
  // The tool patches scratch in place, and it finds item relative to the current folder.
  const ToolRun run = run_tool(tool, {"a", item, scratch});
  // A tool that did not end or failed, a scratch file that cannot be read, or a different result
  // all give the same line.
  if (!run.ended || run.exit_status != 0 ||
      !distribution::read_whole_file(scratch, applied, error) || applied != expected) {
    return item +
           ": appliqué par vtips à la rom sans en-tête, il ne donne pas l'image traduite sans "
           "en-tête";
  }
  return {};
}

}  // namespace release
