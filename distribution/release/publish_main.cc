// release_publish STAGING STARTED
// The last step of a release (tools/release.sh): puts the items put together in the staging
// folder in the release folder, in place of the earlier release's, deaf to the signals that
// would cut it short; then lists each item with its size, the translated image's sums, and the
// time taken since STARTED (nanoseconds since the epoch, as date +%s%N gives them). Exit status
// 0 once the release is in place; else 1 after French lines on standard error, the release
// folder as it was.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "distribution/release/publication.h"
#include "distribution/release/release_facts.h"
#include "distribution/release/release_items.h"
#include "distribution/release/staging.h"

namespace {

void report(const release::ReleasePlan& plan, const release::Staging& staging,
            const std::vector<release::ReleaseItem>& items, long long started) {
  std::printf("== Release of %s\n", plan.patch_name.c_str());
  for (const release::ReleaseItem& item : items) {
    const std::string path = plan.out + "/" + item.name;
    struct stat status;
    const std::string size =
        ::stat(path.c_str(), &status) == 0 ? std::to_string(status.st_size) : "?";
    std::printf("%-60s %10s bytes\n", path.c_str(), size.c_str());
  }
  const std::optional<release::ReleaseFacts> facts = release::gather_facts(plan, staging);
  if (facts && facts->images) {
    const release::ImageSums& translated = facts->images->translated;
    std::printf(
        "Translated image (%s patched): %llu bytes\n  CRC32  %s\n  MD5    %s\n  SHA-1  %s\n",
        plan.image_name.c_str(), static_cast<unsigned long long>(translated.length),
        translated.crc32.c_str(), translated.md5.c_str(), translated.sha1.c_str());
  } else if (!plan.has_image()) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "warning: no --image: the installer will test the image's length only, "
                 "LISEZMOI.txt carries no image checksums, and no patch for emulators is made\n");
  }
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  const long long elapsed_ms = (now - started) / 1000000;
  std::printf("Done in %lld.%lld s\n", elapsed_ms / 1000, elapsed_ms % 1000 / 100);
}

}  // namespace

int main(int argc, char** argv) {
  // The few renames of the publication are not cut short; once they are done, the release has
  // succeeded, and its report is the rest.
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal_number, SIG_IGN);
  int status = 0;
  const std::optional<release::StepStart> start =
      release::start_step(argc, argv, 1, "release_publish STAGING STARTED", status);
  if (!start) return status;
  const release::Staging& staging = start->staging;
  const release::ReleasePlan& plan = start->plan;
  const long long started = std::strtoll(argv[2], nullptr, 10);
  const std::vector<release::ReleaseItem> items = release::release_items(plan);
  const std::vector<std::string> refusal = release::publish(plan, staging.path(), items);
  if (!refusal.empty()) {
    for (const std::string& line : refusal) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
  report(plan, staging, items, started);
  std::fflush(stdout);
  return 0;
}
