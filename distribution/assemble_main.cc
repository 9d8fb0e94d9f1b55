// assemble_distribution FRONT_END TOOL PATCH OUTPUT [IMAGE [LINE]]
// Writes the distribution file: the front end with its layout record filled in,
// then the IPS tool, then the patch. Given the group's image (with its copier
// header), the record also says which cartridge data the patch fits and what
// translated image it gives; given the release line's piece that a release made
// (its add-ons, earlier versions and known dumps), it follows the patch. On any
// failure no file is left at OUTPUT, not even an earlier one, so that a failed
// build cannot leave a stale file to ship.
#include <cstdio>
#include <string>

#include "common/image/image_form.h"
#include "common/image/release_line.h"
#include "distribution/assembly.h"
#include "distribution/image_knowledge.h"
#include "distribution/patch_check.h"
#include "distribution/whole_file.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "assemble_distribution: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 7) {
    std::fprintf(stderr,
                 "usage: assemble_distribution FRONT_END TOOL PATCH OUTPUT [IMAGE [LINE]]\n");
    return 2;
  }
  const std::string output = argv[4];
  std::string error;
  if (!distribution::remove_output(output, error)) return fail(error);
  std::string pieces[3];
  for (int i = 0; i < 3; ++i) {
    if (!distribution::read_whole_file(argv[1 + i], pieces[i], error)) return fail(error);
  }
  const ips::PatchWalk check = distribution::check_patch(pieces[2]);
  if (check.fault != ips::PatchFault::kNone) {
    return fail(distribution::describe_patch_fault(argv[3], check));
  }
  common::ImageKnowledge image{};
  if (argc >= 6) {
    std::string bytes;
    if (!distribution::read_whole_file(argv[5], bytes, error)) return fail(error);
    if (const std::string fault =
            common::describe_length_refusal(argv[5], bytes.size(), common::HeaderRule::kRequired);
        !fault.empty()) {
      return fail(fault);
    }
    image = distribution::know_image(bytes, pieces[2]);
  }
  std::string line;
  if (argc == 7) {
    if (!distribution::read_whole_file(argv[6], line, error)) return fail(error);
    const std::uint64_t table =
        common::release_line_table_length(line).value_or(line.empty() ? 0 : line.size() + 1);
    if (table > line.size() ||
        !common::read_release_line(std::string_view(line).substr(0, table), line.size())) {
      return fail(std::string(argv[6]) + " is not a release line's piece");
    }
  }
  const std::string assembled =
      distribution::assemble(pieces[0], pieces[1], pieces[2], image, line);
  if (assembled.empty()) return fail(std::string(argv[1]) + " holds no single layout record");
  // The distribution file is started as a program.
  if (!distribution::write_file_atomically(output, assembled, distribution::FileMode::kExecutable,
                                           error)) {
    return fail(error);
  }
  return 0;
}
