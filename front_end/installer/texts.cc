#include "front_end/installer/texts.h"

#include <cstdio>

#include "front_end/core/cp437.h"
#include "front_end/core/platform.h"

namespace front_end {

namespace {

// Texts are written here in UTF-8 and stored in code page 437.
std::string cp437(std::string_view utf8) {
  return cp437_from_utf8(utf8);
}

}  // namespace

Texts build_texts() {
  Texts t;
  t.group_name = cp437("Veltrane");
  t.game_title = cp437("Korvath");
  t.credit_line = cp437("VTPatch version 1.0 - Programme d'installation réalisé par Orvendal");
  t.notice_line = cp437("Copyright (c) 2000 Veltrane - Tous droits réservés");
  t.source_image_name = cp437("krv.smc");
  t.target_image_name = cp437("zozez.smc");
  t.patch_file_name = cp437("zozez.ips");
  t.distribution_file_name = cp437("zozez.exe");
  // The tool's file name, written once: the command lines that name the tool are made from it.
  t.tool_file_name = cp437("vtips.exe");
  // What tells the next run, and a player who finds one, what a work folder is.
  t.work_mark.folder_prefix = "zozez-travail-";
  t.work_mark.file_name = "zozez-travail.txt";
  t.work_mark.text =
      "Dossier de travail de l'installation de la traduction de Korvath (zozez.exe).\n"
      "Il est supprimé à la fin de l'installation, ou par la suivante.\n";
  t.rom_language = cp437("japonaise");
  t.release_date = cp437("31 Mars 2000");
  t.version_text = cp437("Version traduite à 100 % Beta 1");
  t.contact_address = cp437("orvendal@veltrane.example.org");
  t.contact_name = cp437("Orvendal");
  t.site_address = cp437("http://veltrane.example.org");

  t.translation_kind = cp437("Traduction ") + cp437("Anglais - Français");
  t.title_line = t.group_name + cp437(" - Traduction de ") + t.game_title;
  t.help_line = cp437("Utiliser ") + cp437("↑") + cp437("↓") +
                cp437(" pour naviguer. ENTREE pour séléctionner");
  t.mail_command = cp437("start ") + cp437("mailto:") + t.contact_address;
  t.browser_command = cp437("start ") + t.site_address;
  t.image_error_text =
      cp437("La rom (") + t.source_image_name +
      cp437(") est introuvable ou ne correspond pas au patch à appliquer. Vérifiez que ") +
      t.source_image_name +
      cp437(
          " est dans le même dossier que l'utilitaire de distribution ou qu'il s'agit de la "
          "bonne version de la rom.");
  // The pieces come from the program's own file, whatever its name and folder: only a file cut
  // short can lack them.
  t.distribution_error_text =
      cp437("Le fichier ") + t.distribution_file_name +
      cp437(" est introuvable ou incomplet. Vérifiez qu'il a été copié ou téléchargé en entier.");
  t.legal_text = cp437(
                     "Légalement, vous devez posseder la cartouche originale pour pouvoir "
                     "utiliser et patcher la rom. ") +
                 t.group_name +
                 cp437(
                     " n'est en aucunement responsable. Modifier nos traductions et ce "
                     "programme sans notre accord écrit est prohibé.");
  t.info_text = t.game_title + cp437(" - ") + t.translation_kind + cp437(". Distribué le ") +
                t.release_date + cp437(". Traduction, hacking, correction et distribution par ") +
                t.group_name + cp437(" (") + t.site_address + cp437("). ") + t.version_text +
                cp437(". Patch à utiliser avec la rom ") + t.rom_language +
                cp437(" (téléchargeable sur le site ") + t.group_name + cp437(").");
  t.browser_text = cp437("Ouverture du navigateur. Si le site de ") + t.group_name +
                   cp437(
                       " ne s'ouvre pas, vérifiez que vous êtes bien en environnement Windows "
                       "et que vous disposez d'une connexion à Internet.'");
  t.mail_text = cp437(
                    "Si vous avez des problèmes ou des questions quant aux traductions et "
                    "programme de patch, n'hésitez pas à mailer ") +
                t.contact_name + cp437(" qui se fera un plaisir de vous renseigner. ");
  t.farewell_text = cp437("Merci d'utiliser les traductions ") + t.group_name +
                    cp437(" ! N'oubliez pas de visiter notre site (") + t.site_address +
                    cp437(") pour des mises à jour et nouvelles traductions.");

  t.busy_text = cp437("Opération en cours...");

  // The refusals of the patch action, which name the files above.
  t.busy_folder_text = cp437(
      "Une autre installation est en cours dans ce dossier. Attendez qu'elle se termine, puis "
      "recommencez.");

  // What the patch action says of the image and of the result.
  t.temporary_image_name = cp437("zozez.tmp");
  t.temporary_tool_command = tool_command(t, t.patch_file_name);
  t.image_used_prefix = cp437("Rom utilisée : ");
  t.checksum_prefix = cp437("CRC32 de la rom : ");
  t.checksum_middle = cp437(" ; CRC32 attendu : ");
  t.checksum_suffix = cp437(".");
  t.translated_prefix = cp437("La rom ");
  t.translated_suffix = cp437(" est déjà traduite : rien n'a été modifié.");
  t.disk_full_text = cp437("Disque plein : ") + t.target_image_name +
                     cp437(" n'a pas été créé. Libérez de la place et recommencez.");
  t.write_error_text = cp437("Écriture impossible dans ce dossier : ") + t.target_image_name +
                       cp437(" n'a pas été créé.");
  t.work_name_text = cp437("Aucun nom de dossier de travail n'est libre : ") + t.target_image_name +
                     cp437(" n'a pas été créé.");
  t.tool_failed_text = cp437("Le patch n'a pas pu être appliqué : ") + t.target_image_name +
                       cp437(" n'a pas été créé.");
  t.result_mismatch_text = cp437("Le résultat n'est pas la rom traduite attendue : ") +
                           t.target_image_name + cp437(" n'a pas été créé.");
  t.rename_failed_text = cp437("Le résultat n'a pas pu prendre le nom ") + t.target_image_name +
                         cp437(" : vérifiez ce qui porte ce nom.");
  t.tool_success_text = cp437("Patch appliqué avec succès !");
  t.search_text = cp437("Recherche de la rom parmi les fichiers du dossier...");

  t.add_ons_help_text =
      cp437("Options : ESPACE ou ENTREE coche ou décoche, ECHAP revient au menu.");
  t.unchecked_add_on = cp437("[ ] ");
  t.checked_add_on = cp437("[X] ");
  t.install_label = cp437("Installer");
  t.add_on_patch_prefix = cp437("option");
  t.add_ons_applied_prefix = cp437("Options appliquées : ");
  t.add_ons_applied_suffix = cp437(".");
  t.update_prefix = cp437("La rom ");
  t.update_middle = cp437(" est la traduction en version ");
  t.update_to = cp437(" : elle est mise à jour en version ");
  t.update_suffix = cp437(".");
  t.known_dump_prefix = cp437("Votre rom est « ");
  t.known_dump_middle = cp437(" » ; le patch demande « ");
  t.known_dump_suffix = cp437(" ».");
  t.unnamed_dump_suffix = cp437(" » : ce n'est pas celle que le patch demande.");

  t.missing_image_prefix = cp437("La rom (");
  t.missing_image_suffix = cp437(
      ") est introuvable dans ce dossier : placez-la dans le même dossier que l'utilitaire de "
      "distribution, puis recommencez.");
  t.given_missing_prefix = cp437("Le fichier ");
  t.given_missing_suffix = cp437(" est introuvable : vérifiez son nom et son dossier.");
  t.folder_missing_prefix = cp437("Le dossier de ");
  t.folder_missing_suffix = cp437(" est introuvable : vérifiez le chemin donné.");
  t.is_folder_suffix = cp437(" est un dossier, pas une rom : rien n'a été modifié.");
  t.special_file_suffix =
      cp437(" n'est pas un fichier ordinaire, pas une rom : rien n'a été modifié.");
  t.dangling_link_suffix =
      cp437(" est un lien vers un fichier introuvable : rien n'a été modifié.");
  t.unreachable_prefix = cp437("Le fichier ");
  t.unreachable_suffix = cp437(" ne peut pas être lu : vérifiez ses droits d'accès.");
  t.vanished_prefix = cp437("La rom ");
  t.vanished_suffix =
      cp437(" a disparu ou changé pendant l'installation : rien n'a été modifié. Recommencez.");
  t.image_is_result_prefix = cp437("La rom ");
  t.image_is_result_suffix = cp437(" porte le nom du résultat ") + t.target_image_name +
                             cp437(
                                 ", ou y mène par un lien : elle serait remplacée. Rien n'a été "
                                 "modifié. Renommez-la, puis recommencez.");
  t.archive_prefix = cp437("Impossible de lire ");
  t.archive_encrypted_suffix =
      cp437(" : l'archive est protégée par un mot de passe. Décompressez-la, puis recommencez.");
  t.archive_method_suffix = cp437(
      " : l'archive utilise une compression que le programme ne connaît pas. Décompressez-la, "
      "puis recommencez.");
  t.archive_zip64_suffix =
      cp437(" : l'archive est au format ZIP64. Décompressez-la, puis recommencez.");
  t.archive_damaged_suffix =
      cp437(" : l'archive est endommagée. Téléchargez-la de nouveau, puis recommencez.");
  t.empty_archive_prefix = cp437("L'archive ");
  t.empty_archive_suffix =
      cp437(" ne contient aucune rom de la bonne taille : rien n'a été modifié.");
  return t;
}

ProgramData installer_program_data() {
  ProgramData program;
  for (const char* label :
       {"Patcher", "Légalité", "Informations", "Visiter", "Mailer", "Quitter"}) {
    program.constants.push_back(cp437(label));
  }
  program.module_name = "VTPATCH";
  program.failure_address = "1F3A:0C27";
  return program;
}

void read_menu_labels(Texts& texts, Platform& platform) {
  for (std::string& label : texts.menu_labels) {
    label = platform.read_constant();
    if (label.size() < static_cast<std::size_t>(label_width)) label.resize(label_width, ' ');
  }
}

std::string shown_name(const std::string& name) {
  if (name.size() <= kLongestShownName) return name;
  const std::string cut = "...";
  const std::size_t kept = kLongestShownName - cut.size();
  // The end keeps the extension and, in an archive, the member's own name.
  const std::size_t head = kept / 2;
  return name.substr(0, head) + cut + name.substr(name.size() - (kept - head));
}

std::string tool_command(const Texts& texts, const std::string& patch) {
  return texts.tool_file_name + cp437(" a ") + patch + cp437(" ") + texts.temporary_image_name;
}

std::string add_on_patch_name(const Texts& texts, std::size_t index) {
  return texts.add_on_patch_prefix + std::to_string(index + 1) + cp437(".ips");
}

std::string add_on_line(const Texts& texts, const std::string& label, bool chosen) {
  return (chosen ? texts.checked_add_on : texts.unchecked_add_on) + label;
}

std::string add_ons_applied_line(const Texts& texts, const std::vector<std::string>& labels) {
  std::string line = texts.add_ons_applied_prefix;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) line += cp437(", ");
    line += labels[i];
  }
  return line + texts.add_ons_applied_suffix;
}

std::string update_line(const Texts& texts, const std::string& name, const std::string& earlier,
                        const std::string& version) {
  return texts.update_prefix + shown_name(name) + texts.update_middle + earlier + texts.update_to +
         version + texts.update_suffix;
}

std::string known_dump_line(const Texts& texts, const std::string& dump,
                            const std::string& rom_name) {
  if (rom_name.empty()) return texts.known_dump_prefix + dump + texts.unnamed_dump_suffix;
  return texts.known_dump_prefix + dump + texts.known_dump_middle + rom_name +
         texts.known_dump_suffix;
}

std::string image_used_line(const Texts& texts, const std::string& name) {
  return texts.image_used_prefix + shown_name(name);
}

std::string checksum_line(const Texts& texts, std::uint32_t found, std::uint32_t expected) {
  char found_hex[9];
  char expected_hex[9];
  std::snprintf(found_hex, sizeof found_hex, "%08X", static_cast<unsigned>(found));
  std::snprintf(expected_hex, sizeof expected_hex, "%08X", static_cast<unsigned>(expected));
  return texts.checksum_prefix + found_hex + texts.checksum_middle + expected_hex +
         texts.checksum_suffix;
}

std::string translated_line(const Texts& texts, const std::string& name) {
  return texts.translated_prefix + shown_name(name) + texts.translated_suffix;
}

std::string image_error_line(const Texts& texts, const std::string& name) {
  std::string line = texts.image_error_text;
  const std::string& placeholder = texts.source_image_name;
  const std::string shown = shown_name(name);
  for (std::size_t at = line.find(placeholder); at != std::string::npos;
       at = line.find(placeholder, at + shown.size())) {
    line.replace(at, placeholder.size(), shown);
  }
  return line;
}

std::string unreadable_image_line(const Texts& texts, const std::string& full_name, NameKind kind,
                                  bool given) {
  const std::string name = shown_name(full_name);
  switch (kind) {
    case NameKind::kNothing:
    case NameKind::kRegularFile:
      if (given) return texts.given_missing_prefix + name + texts.given_missing_suffix;
      return texts.missing_image_prefix + name + texts.missing_image_suffix;
    case NameKind::kFolder:
      return name + texts.is_folder_suffix;
    case NameKind::kSpecialFile:
      return name + texts.special_file_suffix;
    case NameKind::kDanglingLink:
      return name + texts.dangling_link_suffix;
    case NameKind::kUnreachable:
      break;
  }
  return texts.unreachable_prefix + name + texts.unreachable_suffix;
}

std::string folder_missing_line(const Texts& texts, const std::string& path) {
  return texts.folder_missing_prefix + shown_name(path) + texts.folder_missing_suffix;
}

std::string vanished_line(const Texts& texts, const std::string& name) {
  return texts.vanished_prefix + shown_name(name) + texts.vanished_suffix;
}

std::string archive_fault_line(const Texts& texts, common::ZipFault fault,
                               const std::string& name) {
  const std::string* suffix = &texts.archive_damaged_suffix;
  if (fault == common::ZipFault::kEncrypted) suffix = &texts.archive_encrypted_suffix;
  if (fault == common::ZipFault::kUnsupportedMethod) suffix = &texts.archive_method_suffix;
  if (fault == common::ZipFault::kZip64) suffix = &texts.archive_zip64_suffix;
  return texts.archive_prefix + shown_name(name) + *suffix;
}

std::string empty_archive_line(const Texts& texts, const std::string& name) {
  return texts.empty_archive_prefix + shown_name(name) + texts.empty_archive_suffix;
}

std::string image_is_result_line(const Texts& texts, const std::string& name) {
  return texts.image_is_result_prefix + shown_name(name) + texts.image_is_result_suffix;
}

}  // namespace front_end

// The page has no folder and no program file beside the image: the player gives the image to the
// page, which works in memory and offers the result as a download. Only the lines that would
// mislead there change.
namespace front_end {

Texts page_texts(Texts t, bool touch_screen) {
  const std::string give_it = cp437("bouton « Choisir la rom », ou déposez-la sur la page");
  t.distribution_file_name = cp437("zozez.html");
  t.image_error_text =
      cp437("La rom (") + t.source_image_name +
      cp437(
          ") est introuvable ou ne correspond pas au patch à appliquer. Vérifiez qu'il s'agit "
          "de la bonne version de la rom, ou donnez-en une autre à la page (") +
      give_it + cp437(").");
  t.distribution_error_text =
      cp437("La page ") + t.distribution_file_name +
      cp437(" est incomplète. Vérifiez qu'elle a été copiée ou téléchargée en entier.");
  t.browser_text = cp437("Ouverture du site dans un nouvel onglet. Si le site de ") + t.group_name +
                   cp437(" ne s'ouvre pas, vérifiez que vous disposez d'une connexion à Internet.");
  t.busy_folder_text = cp437(
      "Une autre installation est en cours dans cette page. Attendez qu'elle se termine, puis "
      "recommencez.");
  t.disk_full_text = cp437("Mémoire insuffisante : ") + t.target_image_name +
                     cp437(" n'a pas été créé. Fermez d'autres onglets et recommencez.");
  t.write_error_text = cp437("Écriture impossible en mémoire : ") + t.target_image_name +
                       cp437(" n'a pas été créé.");
  t.rename_failed_text = cp437("Le résultat ") + t.target_image_name +
                         cp437(" n'a pas pu être proposé au téléchargement : recommencez.");
  t.search_text = cp437("Recherche de la rom parmi les fichiers donnés à la page...");
  t.missing_image_suffix = cp437(") n'a pas été donnée à la page : choisissez-la (") + give_it +
                           cp437("), puis recommencez.");
  t.given_missing_suffix = cp437(" est introuvable : donnez-le de nouveau à la page.");
  if (touch_screen) {
    // Neither a key nor a drop: the page's two buttons.
    t.image_request_text =
        cp437("Touchez « Choisir la rom » et choisissez votre rom, ou son archive .zip.");
    t.image_request_cancel_text = cp437("Touchez « Annuler » pour revenir au menu.");
    t.none_given_text = cp437(
        "Aucune rom n'a été donnée à la page : touchez « Choisir la rom », puis « Patcher ».");
  } else {
    t.image_request_text =
        cp437("Donnez la rom à la page (") + give_it + cp437(") ; une touche pour annuler.");
    t.none_given_text = cp437("Aucune rom n'a été donnée à la page : choisissez-la (") + give_it +
                        cp437("), puis recommencez.");
  }
  return t;
}

}  // namespace front_end
