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
  t.copy_command =
      cp437("copy ") + t.source_image_name + cp437(" ") + t.target_image_name + cp437(" >nul");
  t.tool_command =
      t.tool_file_name + cp437(" a ") + t.patch_file_name + cp437(" ") + t.target_image_name;
  t.delete_target_command = cp437("del ") + t.target_image_name + cp437(" >nul");
  t.delete_patch_command = cp437("del ") + t.patch_file_name + cp437(" >nul");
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

  t.delete_tool_command = cp437("del ") + t.tool_file_name + cp437(" >nul");
  t.busy_text = cp437("Opération en cours...");

  // The refusals of the patch action, which name the files above.
  t.busy_folder_text = cp437("Une autre installation est en cours dans ce dossier (") +
                       t.source_image_name +
                       cp437(" est verrouillé). Attendez qu'elle se termine, puis recommencez.");
  const std::string outputs =
      t.target_image_name + cp437(", ") + t.patch_file_name + cp437(" ou ") + t.tool_file_name;
  t.linked_file_text =
      cp437("Le fichier ") + outputs + cp437(" est un lien vers ") + t.source_image_name +
      cp437(" ou ") + t.distribution_file_name +
      cp437(
          " : il serait effacé ou écrasé. Rien n'a été modifié. Supprimez ce lien et placez la "
          "rom d'origine sous le nom ") +
      t.source_image_name + cp437(".");
  t.leftover_text =
      cp437("Impossible de supprimer ") + outputs +
      cp437(
          ", restés d'une installation précédente. Vérifiez que le dossier est accessible en "
          "écriture, puis recommencez.");

  // What the patch action says of the image and of the result.
  t.temporary_image_name = cp437("zozez.tmp");
  t.temporary_tool_command =
      t.tool_file_name + cp437(" a ") + t.patch_file_name + cp437(" ") + t.temporary_image_name;
  t.image_used_prefix = cp437("Rom utilisée : ");
  t.checksum_prefix = cp437("CRC32 de la rom : ");
  t.checksum_middle = cp437(" ; CRC32 attendu : ");
  t.checksum_suffix = cp437(".");
  t.translated_prefix = cp437("La rom ");
  t.translated_suffix = cp437(" est déjà traduite : rien n'a été modifié.");
  t.player_file_prefix = cp437("Le fichier ");
  t.player_file_suffix = cp437(
      " n'a pas été créé par l'installation : il n'a pas été effacé. Déplacez-le ou "
      "renommez-le, puis recommencez.");
  t.disk_full_text = cp437("Disque plein : ") + t.target_image_name +
                     cp437(" n'a pas été créé. Libérez de la place et recommencez.");
  t.write_error_text = cp437("Écriture impossible dans ce dossier : ") + t.target_image_name +
                       cp437(" n'a pas été créé.");
  t.tool_failed_text = cp437("Le patch n'a pas pu être appliqué : ") + t.target_image_name +
                       cp437(" n'a pas été créé.");
  t.result_mismatch_text = cp437("Le résultat n'est pas la rom traduite attendue : ") +
                           t.target_image_name + cp437(" n'a pas été créé.");
  t.rename_failed_text = cp437("Le résultat n'a pas pu prendre le nom ") + t.target_image_name +
                         cp437(" : vérifiez ce qui porte ce nom.");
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

std::string image_used_line(const Texts& texts, const std::string& name) {
  return texts.image_used_prefix + name;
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
  return texts.translated_prefix + name + texts.translated_suffix;
}

std::string player_file_line(const Texts& texts, const std::string& name) {
  return texts.player_file_prefix + name + texts.player_file_suffix;
}

}  // namespace front_end

// The page has no folder and no program file beside the image: the player gives the image to the
// page, which keeps everything in memory. Only the lines that would mislead there change.
namespace front_end {

Texts page_texts(Texts t) {
  t.distribution_file_name = cp437("zozez.html");
  t.image_error_text = cp437(
      "La rom est introuvable ou ne correspond pas au patch à appliquer. Donnez-la à cette page "
      "(bouton « Choisir la rom » ou en la déposant sur la page) et vérifiez qu'il s'agit de la "
      "bonne version de la rom.");
  t.distribution_error_text =
      cp437("La page ") + t.distribution_file_name +
      cp437(" est incomplète. Vérifiez qu'elle a été copiée ou téléchargée en entier.");
  t.busy_folder_text = cp437(
      "Une autre installation est en cours sur cette rom. Attendez qu'elle se termine, puis "
      "recommencez.");
  const std::string outputs =
      t.target_image_name + cp437(", ") + t.patch_file_name + cp437(" ou ") + t.tool_file_name;
  t.linked_file_text = cp437("Le fichier ") + outputs + cp437(" mène à la rom ou à ") +
                       t.distribution_file_name +
                       cp437(
                           " : il serait effacé ou écrasé. Rien n'a été modifié. Rechargez la "
                           "page et donnez-lui de nouveau la rom.");
  t.leftover_text = cp437("Impossible de supprimer ") + outputs +
                    cp437(
                        ", restés d'une installation précédente. Rechargez la page, puis "
                        "recommencez.");
  t.player_file_suffix = cp437(
      " porte un nom que l'installation utilise : il n'a pas été effacé. Renommez-le, puis "
      "donnez-le de nouveau à la page.");
  t.disk_full_text = cp437("Mémoire insuffisante : ") + t.target_image_name +
                     cp437(" n'a pas été créé. Fermez d'autres onglets et recommencez.");
  t.write_error_text = cp437("Écriture impossible en mémoire : ") + t.target_image_name +
                       cp437(" n'a pas été créé.");
  t.rename_failed_text = cp437("Le résultat n'a pas pu prendre le nom ") + t.target_image_name +
                         cp437(" : rechargez la page, puis recommencez.");
  return t;
}

}  // namespace front_end
