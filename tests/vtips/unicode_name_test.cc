// File names with accents reach the files, and the messages show them in UTF-8.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tests/vtips/patch_builder.h"

namespace {

using test_support::read_file;
using test_support::run_program;
using test_support::write_file;
using vtips_test::PatchBuilder;

TEST(UnicodeNames, NamesWithAccentsAreOpenedAndShown) {
  test_support::TempDir dir;
  write_file(dir.file("déjà vu.smc"), "0123456789");
  write_file(dir.file("cible ô.smc"), "01ab456789");
  write_file(dir.file("traduction é.ips"), PatchBuilder().regular(2, "ab").end_marker().bytes());
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"a", "traduction é.ips", "déjà vu.smc"},
       0,
       "Application de traduction é.ips...\nregular  000002 0002\r\nPatch appliqué avec succès "
       "!\n"},
      {{"c", "créé.ips", "cible ô.smc", "déjà vu.smc"},
       0,
       "Création de créé.ips...\n\nPatch crée avec succès !\n"},
      {{"a", "traduction é.ips", "manquant ü.smc"},
       1,
       "manquant ü.smc: No such file or directory\n"},
      {{"c", "déjà vu.smc", "cible ô.smc", "déjà vu.smc"},
       1,
       "déjà vu.smc: le patch ne peut pas remplacer un des fichiers comparés\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    std::vector<std::string> argv = {VTIPS_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const test_support::ProcessResult result = run_program(argv, {dir.path()});
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_EQ(read_file(dir.file("déjà vu.smc")), "01ab456789");
  EXPECT_EQ(read_file(dir.file("créé.ips")), "PATCHEOF");
  EXPECT_FALSE(test_support::file_exists(dir.file("manquant ü.smc")));
}

}  // namespace
