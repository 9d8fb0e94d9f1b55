// The tool's command line, run as the real program.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

using test_support::run_program;
using test_support::TempDir;

const char kBanner[] =
    "Utilitaire de Patch - Veltrane IPS\n"
    "Programmé par Orvendal, 2000\n"
    "Veltrane - http://veltrane.example.org\n"
    "Veuillez lancer le patch via le menu de Veltrane Patcher.\n";

// All cases share one folder; the patch changes nothing, so t.bin stays as written whichever case
// applies it.
TEST(CommandLine, EachCommandLineGivesItsStatusAndMessages) {
  TempDir dir;
  // A valid patch that changes nothing, and a target for it.
  test_support::write_file(dir.file("a.ips"), "PATCHEOF");
  test_support::write_file(dir.file("t.bin"), "target");
  // The success text names the patch as given; lowercase or uppercase a and an extra trailing
  // argument all produce it.
  const std::string applied = "Application de a.ips...\n\nPatch appliqué avec succès !\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
    // Apply with fewer than two files prints only an empty line, create with fewer than three
    // reports the missing parameters, and an unknown command is echoed as given, the empty one
    // included.
    int status;
  } cases[] = {
      {{}, std::string(kBanner) + "\n", 1},
      {{"x"}, "Commande inconnue: x\n\n", 1},
      {{"*"}, "Commande inconnue: *\n\n", 1},  // never expanded to file names
      {{"ab", "a.ips", "t.bin"}, "Commande inconnue: ab\n\n", 1},
      {{"apply", "a.ips", "t.bin"}, "Commande inconnue: apply\n\n", 1},
      {{"-a", "a.ips", "t.bin"}, "Commande inconnue: -a\n\n", 1},
      {{"", "a.ips", "t.bin"}, "Commande inconnue: \n\n", 1},
      {{"a"}, "\n", 1},
      {{"a", "a.ips"}, "\n", 1},
      {{"a", "a.ips", "t.bin"}, applied, 0},
      {{"A", "a.ips", "t.bin"}, applied, 0},
      {{"a", "a.ips", "t.bin", "extra"}, applied, 0},
      {{"c"}, "Paramètres insuffisants\n\n", 1},
      {{"c", "p.ips", "t.bin"}, "Paramètres insuffisants\n\n", 1},
      {{"C", "p.ips", "t.bin"}, "Paramètres insuffisants\n\n", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {VTIPS_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string shown;
    // Brackets keep empty arguments visible in the trace: the empty command shows as
    // [][a.ips][t.bin].
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    SCOPED_TRACE(shown);
    const test_support::ProcessResult result = run_program(argv, {dir.path()});
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.err, c.err);
    // Standard output stays empty in every case; all messages, success included, go to standard
    // error.
    EXPECT_EQ(result.out, "");
  }
  // Nothing was created by the refused command lines.
  EXPECT_FALSE(test_support::file_exists(dir.file("p.ips")));
}

TEST(CommandLine, AFailedCommandAddsNothingOfItsOwn) {
  TempDir dir;
  const test_support::ProcessResult result =
      run_program({VTIPS_PATH, "a", "missing.ips", "t.bin"}, {dir.path()});
  EXPECT_EQ(result.exit_status, 1);
  // Only the system error for the named file, with no banner or trailing blank line.
  EXPECT_EQ(result.err, "missing.ips: No such file or directory\n");
  EXPECT_EQ(result.out, "");
}

}  // namespace
