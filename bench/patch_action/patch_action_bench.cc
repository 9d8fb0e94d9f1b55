// Speed of menu entry 1 in process, against the real platform layer and the
// real files: a temporary folder holds the sample image and the assembled
// zozez.exe, whose layout record the action is given. Prints median seconds,
// one "name value" line each, for bench/patch_action_bench.sh:
//   action      from the choice of entry 1 to the menu drawn again
//   extraction  the two extract_piece calls of the action alone
//   extraction_floor  the same two pieces read with one pread and written with one write each
//   extracted_bytes, runs
//   patch_action_bench DISTRIBUTION_FILE IMAGE TRANSLATED_IMAGE [RUNS]
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "distribution/assembly.h"
#include "front_end/core/cp437.h"
#include "front_end/core/native_system.h"
#include "front_end/core/platform.h"
#include "front_end/installer/distribution_layout.h"
#include "front_end/installer/menu.h"
#include "front_end/installer/patch_action.h"
#include "front_end/installer/texts.h"
#include "front_end/posix/unique_fd.h"
#include "tests/support/scripted_io.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A fresh folder that becomes the current one, and is removed with its contents at the end.
class WorkFolder {
 public:
  WorkFolder() : previous_(fs::current_path()) {
    std::string name = (fs::temp_directory_path() / "patch_action_bench_XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    path_ = name;
    fs::current_path(path_);
  }
  ~WorkFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

 private:
  fs::path previous_;
  fs::path path_;
};

// Gives the action the layout that the assembler wrote into this distribution file.
front_end::DistributionLayout layout_of(const std::string& distribution_file) {
  const std::optional<size_t> at = distribution::find_layout_record(distribution_file);
  if (!at) throw std::runtime_error("the distribution file holds no single layout record");
  const distribution::LayoutRecord record =
      distribution::read_layout_record(distribution_file, *at);
  using namespace distribution;
  return {record.values[kCounterStart], record.values[kToolBase],  record.values[kToolLength],
          record.values[kStep],         record.values[kPatchBase], record.values[kPatchLength]};
}

// One piece of work to time: what goes before it untimed, the work, and the check after it.
struct Measured {
  std::function<void()> prepare;
  std::function<void()> work;
  std::function<void()> check;
  std::vector<double> seconds;
};

// Runs the works in turn, `runs` rounds, so that all of them see the same load on the machine.
void measure_in_turn(int runs, const std::vector<Measured*>& all) {
  for (int i = 0; i < runs; ++i) {
    for (Measured* measured : all) {
      measured->prepare();
      const auto start = Clock::now();
      measured->work();
      measured->seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      measured->check();
    }
  }
}

double median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

void require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}

// The least that taking a piece out can cost: one read and one write.
void copy_piece_whole(double base, double length, const char* name) {
  std::string bytes(static_cast<size_t>(length), '\0');
  const front_end::UniqueFd in(::open("zozez.exe", O_RDONLY | O_CLOEXEC));
  const bool read_all = ::pread(in.get(), bytes.data(), bytes.size(), static_cast<off_t>(base)) ==
                        static_cast<ssize_t>(bytes.size());
  const front_end::UniqueFd out(::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  require(read_all &&
              ::write(out.get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
          std::string("cannot copy the piece into ") + name);
}

int run(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: patch_action_bench DISTRIBUTION_FILE IMAGE TRANSLATED_IMAGE [RUNS]\n");
    return 2;
  }
  const std::string distribution_file = read_whole(argv[1]);
  const std::string image = read_whole(argv[2]);
  const std::string translated = read_whole(argv[3]);
  const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 21;

  WorkFolder folder;
  std::ofstream("zozez.exe", std::ios::binary) << distribution_file;
  std::ofstream("krv.smc", std::ios::binary) << image;
  const front_end::DistributionLayout layout = layout_of(distribution_file);
  front_end::set_distribution_layout(layout);
  front_end::use_as_own_program(fs::absolute("zozez.exe").string());

  front_end::ScreenModel screen;
  front_end::ScriptedKeys keys;
  front_end::StringSink terminal;
  front_end::Platform platform(screen, keys, terminal, false, front_end::native_file_opener(),
                               front_end::native_command_runner(),
                               front_end::installer_program_data());
  front_end::Texts texts = front_end::build_texts();
  front_end::read_menu_labels(texts, platform);
  constexpr front_end::Choice kPatcher = 1;

  const auto forget_output = [&] { terminal.text.clear(); };
  // The main loop's steps after Enter on entry 1, then the menu drawn over the tool's output.
  const auto action = [&] {
    platform.move_cursor(3, 1);
    platform.set_colors(7, 0);
    front_end::run_entry(platform, texts, kPatcher);
    front_end::draw_menu(platform, texts, kPatcher);
    platform.present();
  };
  const auto check_action = [&] {
    require(screen.dump().find("Patch appliqué avec succès !") != std::string::npos,
            "no success line on the screen:\n" + screen.dump());
    require(read_whole("zozez.smc") == translated, "zozez.smc is not the translated image");
    require(!fs::exists("vtips.exe") && !fs::exists("zozez.ips"), "temporary files left");
    require(read_whole("krv.smc") == image, "krv.smc has changed");
  };
  action();  // warms the caches; not counted
  check_action();

  const auto remove_pieces = [] {
    fs::remove("vtips.exe");
    fs::remove("zozez.ips");
  };
  const auto extraction = [&] {
    front_end::extract_piece(platform, texts, layout.tool_base, layout.tool_length,
                             texts.tool_file_name);
    front_end::extract_piece(platform, texts, layout.patch_base, layout.patch_length,
                             texts.patch_file_name);
  };
  const auto check_extraction = [&] {
    const auto piece = [&](double base, double length) {
      return distribution_file.substr(static_cast<size_t>(base), static_cast<size_t>(length));
    };
    require(read_whole("vtips.exe") == piece(layout.tool_base, layout.tool_length) &&
                read_whole("zozez.ips") == piece(layout.patch_base, layout.patch_length),
            "the extracted pieces differ from the distribution file's");
  };
  const auto whole_copies = [&] {
    copy_piece_whole(layout.tool_base, layout.tool_length, "vtips.exe");
    copy_piece_whole(layout.patch_base, layout.patch_length, "zozez.ips");
  };
  Measured whole_action{forget_output, action, check_action, {}};
  Measured byte_by_byte{remove_pieces, extraction, check_extraction, {}};
  Measured whole_pieces{remove_pieces, whole_copies, check_extraction, {}};
  measure_in_turn(runs, {&whole_action, &byte_by_byte, &whole_pieces});
  remove_pieces();

  std::printf("action %.6f\n", median(whole_action.seconds));
  std::printf("extraction %.6f\n", median(byte_by_byte.seconds));
  std::printf("extraction_floor %.6f\n", median(whole_pieces.seconds));
  std::printf("extracted_bytes %.0f\n", layout.tool_length + layout.patch_length);
  std::printf("runs %d\n", runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "patch_action_bench: %s\n", failure.what());
    return 1;
  }
}
