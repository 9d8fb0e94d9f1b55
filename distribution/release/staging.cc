/*
 * Shared start and stop helpers for the later release steps. start_step checks the argument count,
 * opens the staging folder named by the first argument and loads the plan kept there. refuse
 * writes one line and gives exit status 1. read_or_refuse and write_or_refuse turn a file failure
 * into a StepRefusal that carries the error text.
 */
#include "distribution/release/staging.h"

#include <cstdio>

#include "distribution/whole_file.h"

namespace release {

std::optional<ReleasePlan> load_plan(const Staging& staging) {
  std::string bytes, error;
  if (!distribution::read_whole_file(staging.plan(), bytes, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return std::nullopt;
  }
  std::optional<ReleasePlan> plan = parse_plan(bytes);
  if (!plan) std::fprintf(stderr, "%s: not a release's plan\n", staging.plan().c_str());
  return plan;
}

std::optional<StepStart> start_step(int argc, char** argv, int arguments, const char* usage,
                                    int& status) {
  // argv[0] is the program and argv[1] the staging folder, so with arguments = 2, argc must be 4.
  if (argc != 2 + arguments) {
    std::fprintf(stderr, "usage: %s\n", usage);
    status = 2;
    return std::nullopt;
  }
  Staging staging(argv[1]);
  std::optional<ReleasePlan> plan = load_plan(staging);
  if (!plan) {
    status = 1;
    return std::nullopt;
  }
  // `status` is set on every path, so the caller can exit with it whether or not a start came
  // back.
  status = 0;
  return StepStart{std::move(staging), std::move(*plan)};
}

int refuse(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

std::string read_or_refuse(const std::string& path) {
  std::string bytes, error;
  if (!distribution::read_whole_file(path, bytes, error)) throw StepRefusal{error};
  return bytes;
}

void write_or_refuse(const std::string& path, const std::string& bytes,
                     distribution::FileMode mode) {
  std::string error;
  if (!distribution::write_file_atomically(path, bytes, mode, error)) throw StepRefusal{error};
}

}  // namespace release
