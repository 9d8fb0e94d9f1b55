/*
 * Dispatches the first argument as a one-letter command, in either case: 'a' applies a patch to a
 * target, and 'c' creates a patch from one or more sources and a target. Too few arguments print
 * usage and give status 1. vtips_main sets up the message stream before the command runs and
 * flushes it afterwards, so output from apply and create is also written out before the status is
 * returned.
 */
#include "vtips/command_line.h"

#include <cstring>

#include "vtips/apply.h"
#include "vtips/create.h"
#include "vtips/messages.h"

namespace vtips {

namespace {

void banner() {
  message("Utilitaire de Patch - Veltrane IPS\n");
  message("Programmé par Orvendal, 2000\n");
  message("Veltrane - http://veltrane.example.org\n");
  message("Veuillez lancer le patch via le menu de Veltrane Patcher.\n");
}

void usage() {
  message("\n");
}

// The command letter, or '\0' when the word is not exactly one character.
char command_letter(const char* word) {
  // A word such as "ab" gives '\0' and falls to the unknown-command case.
  return std::strlen(word) == 1 ? word[0] : '\0';
}

int run_command(int argc, char** argv) {
  if (argc < 2) {
    banner();
    usage();
    return 1;
  }
  switch (command_letter(argv[1])) {
    case 'a':
    case 'A':
      if (argc < 4) {
        usage();
        return 1;
      }
      return apply_patch(argv[2], argv[3]) != 0 ? 1 : 0;
    case 'c':
    case 'C':
      if (argc < 5) {
        message("Paramètres insuffisants\n");
        usage();
        return 1;
      }
      // The sources are argv[3] to argv[argc-2]; with argc 6 there are two, argv[3] and argv[4],
      // and the target is argv[5].
      return create_patch(argv[2], static_cast<unsigned>(argc - 4), argv + 3, argv[argc - 1]) != 0
                 ? 1
                 : 0;
    default:
      message("Commande inconnue: %s\n", argv[1]);
      usage();
      return 1;
  }
}

}  // namespace

int vtips_main(int argc, char** argv) {
  setup_message_stream();
  const int status = run_command(argc, argv);
  flush_messages();
  return status;
}

}  // namespace vtips
