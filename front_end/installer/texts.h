// Every text of the front end: the lines it prints, its menu labels, the
// names of the files it opens and the command lines it runs. All are CP437
// bytes, built once at start-up and read-only afterwards.
#pragma once

#include <array>
#include <string>

namespace front_end {

class Platform;

/// Width of a stored menu label: every menu bar is this many columns wide.
inline constexpr int label_width = 16;

/// The front end's named texts, as CP437 bytes.
struct Texts {
  // Fixed texts.
  std::string group_name;              ///< "Veltrane".
  std::string game_title;              ///< "Korvath".
  std::string credit_line;             ///< Third header line: the product, its version and author.
  std::string notice_line;             ///< Fourth header line: the rights notice.
  std::string source_image_name;       ///< The user's image, "krv.smc".
  std::string target_image_name;       ///< The translated image, "zozez.smc".
  std::string patch_file_name;         ///< The extracted patch, "zozez.ips".
  std::string distribution_file_name;  ///< The distribution file, "zozez.exe".
  std::string rom_language;            ///< "japonaise".
  std::string release_date;            ///< "31 Mars 2000".
  std::string version_text;            ///< "Version traduite à 100 % Beta 1".
  std::string contact_address;         ///< The contact's e-mail address.
  std::string contact_name;            ///< "Orvendal".
  std::string site_address;            ///< The project's web site address.

  // Composed texts.
  std::string translation_kind;       ///< "Traduction Anglais - Français".
  std::string title_line;             ///< First header line.
  std::string help_line;              ///< Second header line, with the arrows of codes 24 and 25.
  std::string mail_command;           ///< "start mailto:" and the contact address.
  std::string browser_command;        ///< "start " and the site address.
  std::string copy_command;           ///< Copies the user's image to the target image.
  std::string tool_command;           ///< Runs the IPS tool on the target image.
  std::string delete_target_command;  ///< Deletes the target image.
  std::string delete_patch_command;   ///< Deletes the extracted patch.
  std::string image_error_text;       ///< Shown when the image is missing or of another length.
  std::string legal_text;             ///< Menu entry 2.
  std::string info_text;              ///< Menu entry 3.
  std::string browser_text;           ///< Menu entry 4.
  std::string mail_text;              ///< Menu entry 5.
  std::string farewell_text;          ///< Menu entry 6.

  // The patch action's other refusals.
  std::string distribution_error_text;  ///< The distribution file is missing or cut short.
  std::string busy_folder_text;         ///< Another installer holds the image's lock.
  std::string linked_file_text;  ///< An output name leads to the image or the distribution file.
  std::string leftover_text;     ///< An earlier output could not be deleted.

  // Literals with a role of their own.
  std::string tool_file_name;       ///< "vtips.exe", where the IPS tool is extracted.
  std::string delete_tool_command;  ///< "del vtips.exe >nul".
  std::string busy_text;            ///< "Opération en cours...".

  /// The six menu labels padded to label_width; entry i is menu_labels[i - 1].
  std::array<std::string, 6> menu_labels;
};

/// Sets every fixed, composed and literal text; the menu labels stay empty.
Texts build_texts();

/// Reads the six menu labels from the platform's constant list and pads each to label_width.
void read_menu_labels(Texts& texts, Platform& platform);

}  // namespace front_end
