// Writes the sample files into a folder:
//   make_sample_data translation DIR   krv.smc, zozez.ips, zozez_translated.smc
//   make_sample_data many-records DIR  big.bin, many.ips, big_patched.bin (16 MiB)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/sample_data/translation_sample.h"

namespace {

template <typename Bytes>
bool write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "make_sample_data: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

bool write_sample(const sample_data::TranslationSample& sample, const std::string& dir,
                  const char* image, const char* patch, const char* result) {
  return write_file(dir + "/" + image, sample.image) &&
         write_file(dir + "/" + patch, sample.patch) &&
         write_file(dir + "/" + result, sample.translated);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample_data translation|many-records DIR\n");
    return 2;
  }
  const std::string dir = argv[2];
  if (std::strcmp(argv[1], "translation") == 0) {
    return write_sample(sample_data::make_translation_sample(), dir, "krv.smc", "zozez.ips",
                        "zozez_translated.smc")
               ? 0
               : 1;
  }
  if (std::strcmp(argv[1], "many-records") == 0) {
    return write_sample(sample_data::make_many_records_sample(), dir, "big.bin", "many.ips",
                        "big_patched.bin")
               ? 0
               : 1;
  }
  std::fprintf(stderr, "make_sample_data: unknown kind %s\n", argv[1]);
  return 2;
}
