// apply_bps PATCH SOURCE TARGET
// Applies the BPS patch PATCH to SOURCE and writes the result to TARGET, only when the
// patch's own CRC-32, the source's and the result's all hold: exit status 0; else one French
// line on standard error, exit status 1, and nothing at TARGET.
#include <cstdio>
#include <string>

#include "common/bps/bps_decoder.h"
#include "distribution/whole_file.h"

namespace {

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

// What is wrong, in the words a translation group reads.
std::string describe(bps::DecodeFault fault, const std::string& source) {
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
      return source + " n'est pas la rom pour laquelle le patch a été fait (taille ou CRC32)";
    case bps::DecodeFault::kBadAction:
      return "une action du patch lit ou écrit hors de la rom ou du résultat";
    case bps::DecodeFault::kWrongTarget:
      return "le résultat n'a pas la taille ou le CRC32 que le patch annonce";
    case bps::DecodeFault::kTooLarge:
      return "le patch annonce un résultat de plus de 256 Mio";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: apply_bps PATCH SOURCE TARGET\n");
    return 2;
  }
  std::string patch, source, error;
  if (!distribution::read_whole_file(argv[1], patch, error) ||
      !distribution::read_whole_file(argv[2], source, error)) {
    return fail(error);
  }
  const bps::Decoded decoded = bps::decode(patch, source);
  if (decoded.fault != bps::DecodeFault::kNone) {
    return fail(std::string(argv[1]) + ": " + describe(decoded.fault, argv[2]));
  }
  if (!distribution::write_file_atomically(argv[3], decoded.target, distribution::FileMode::kData,
                                           error)) {
    return fail(error);
  }
  return 0;
}
