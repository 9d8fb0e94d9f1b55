// Every text of the front end: the lines it prints, its menu labels, the
// names of the files it opens and the command lines it runs. All are CP437
// bytes, built once at start-up and read-only afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/zip/zip_fault.h"
#include "front_end/core/player_folder.h"

namespace front_end {

class Platform;
struct ProgramData;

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
  std::string translation_kind;  ///< "Traduction Anglais - Français".
  std::string title_line;        ///< First header line.
  std::string help_line;         ///< Second header line, with the arrows of codes 24 and 25.
  std::string mail_command;      ///< "start mailto:" and the contact address.
  std::string browser_command;   ///< "start " and the site address.
  std::string image_error_text;  ///< Shown when the image is missing or of another length.
  std::string legal_text;        ///< Menu entry 2.
  std::string info_text;         ///< Menu entry 3.
  std::string browser_text;      ///< Menu entry 4.
  std::string mail_text;         ///< Menu entry 5.
  std::string farewell_text;     ///< Menu entry 6.

  // The patch action's other refusals.
  std::string distribution_error_text;  ///< The distribution file is missing or cut short.
  std::string busy_folder_text;         ///< Another installer works in the folder.

  // What the patch action says of the image it finds and of the result it makes.
  std::string temporary_image_name;       ///< "zozez.tmp": the copy that the tool patches.
  std::string temporary_tool_command;     ///< Runs the IPS tool on the temporary copy.
  std::string image_used_prefix;          ///< Before the name of an image that is not krv.smc.
  std::string checksum_prefix;            ///< Before the CRC-32 found.
  std::string checksum_middle;            ///< Between the CRC-32 found and the one expected.
  std::string checksum_suffix;            ///< After the CRC-32 expected.
  std::string translated_prefix;          ///< Before the name of an image already translated.
  std::string translated_suffix;          ///< After it.
  std::string disk_full_text;             ///< The copy or a piece ran out of room.
  std::string write_error_text;           ///< The copy or a piece could not be written otherwise.
  std::string work_name_text;             ///< Every name tried for the work folder was taken.
  std::string tool_failed_text;           ///< The tool ended with an error.
  std::string result_mismatch_text;       ///< The result is not the translated image.
  std::string rename_failed_text;         ///< The result could not take the name zozez.smc.
  std::string tool_success_text;          ///< The tool's last line when it applied the patch.
  std::string search_text;                ///< Shown while the folder's files are read.
  std::string image_request_text;         ///< The page's request for an image; empty elsewhere.
  std::string image_request_cancel_text;  ///< The page's line on how to cancel it, if any.
  std::string none_given_text;            ///< The page's refusal when asked and given no image.

  // The release line: the add-ons' screen, the update of an earlier version, a dump named.
  std::string add_ons_help_text;       ///< Row 6 of the add-ons' screen: what its keys do.
  std::string unchecked_add_on;        ///< Before the label of an add-on left out: "[ ] ".
  std::string checked_add_on;          ///< Before the label of an add-on chosen: "[X] ".
  std::string install_label;           ///< The add-ons' screen's last entry: "Installer".
  std::string add_on_patch_prefix;     ///< An add-on's patch in the work folder: "option" ...
  std::string add_ons_applied_prefix;  ///< Before the labels of the add-ons applied.
  std::string add_ons_applied_suffix;  ///< After them.
  std::string update_prefix;           ///< Before the name of an earlier version's image.
  std::string update_middle;           ///< Between it and its version.
  std::string update_to;               ///< Between its version and this one.
  std::string update_suffix;           ///< After this version.
  std::string known_dump_prefix;       ///< Before the name of a dump that the DAT knows.
  std::string known_dump_middle;       ///< Between it and the name that the patch asks for.
  std::string known_dump_suffix;       ///< After that name.
  std::string unnamed_dump_suffix;     ///< After it, when the patch's dump has no name.

  // What the action says of a name that holds no image to read (each before and after it).
  std::string missing_image_prefix;      ///< krv.smc, or another first name, is not there.
  std::string missing_image_suffix;      ///< After it.
  std::string given_missing_prefix;      ///< The image given is not there.
  std::string given_missing_suffix;      ///< After it.
  std::string folder_missing_prefix;     ///< The folder of the path given is not there.
  std::string folder_missing_suffix;     ///< After it.
  std::string is_folder_suffix;          ///< After the name of a folder.
  std::string special_file_suffix;       ///< After the name of a FIFO or a device.
  std::string dangling_link_suffix;      ///< After the name of a link that leads nowhere.
  std::string unreachable_prefix;        ///< Before the name of a file that cannot be looked at.
  std::string unreachable_suffix;        ///< After it.
  std::string vanished_prefix;           ///< Before the name of an image gone or changed meanwhile.
  std::string vanished_suffix;           ///< After it.
  std::string image_is_result_prefix;    ///< Before the name of an image that bears the result's.
  std::string image_is_result_suffix;    ///< After it.
  std::string archive_prefix;            ///< Before the name of a zip archive that cannot be read.
  std::string archive_encrypted_suffix;  ///< After it: its member is encrypted.
  std::string archive_method_suffix;     ///< After it: compressed by another method.
  std::string archive_zip64_suffix;      ///< After it: in ZIP64 form.
  std::string archive_damaged_suffix;    ///< After it: damaged.
  std::string empty_archive_prefix;      ///< Before the name of an archive that holds no image.
  std::string empty_archive_suffix;      ///< After it.

  // Literals with a role of their own.
  std::string tool_file_name;  ///< "vtips.exe", where the IPS tool is extracted.
  std::string busy_text;       ///< "Opération en cours...".

  /// How the work folders are named and marked, as the system spells names (not CP437): the
  /// mark file's text is written and compared byte for byte.
  WorkMark work_mark;

  /// The six menu labels padded to label_width; entry i is menu_labels[i - 1].
  std::array<std::string, 6> menu_labels;
};

/// Sets every fixed, composed and literal text; the menu labels stay empty.
Texts build_texts();

/// The texts of the page (zozez.html): `standard` with a page's wording for each line that speaks
/// of a folder, of a disk, of a file beside the program or of Windows; the request for an image
/// and its refusal speak of touching where `touch_screen` says that the screen is touched.
Texts page_texts(Texts standard, bool touch_screen = false);

/// What the front end hands its platform: the six menu labels as its constant list, and the
/// module name and address that its failure report shows.
ProgramData installer_program_data();

/// Reads the six menu labels from the platform's constant list and pads each to label_width.
void read_menu_labels(Texts& texts, Platform& platform);

/// The longest name of the player's that a line shows whole.
inline constexpr std::size_t kLongestShownName = 60;

/// NAME (CP437) as every line that names a file of the player's shows it: whole up to
/// kLongestShownName characters; longer, its start and its end around "..." (code page 437 has no
/// ellipsis character), so that a line stays a few rows long and the header stays on the screen.
std::string shown_name(const std::string& name);

/// The command line that applies the patch `patch` (CP437) of the work folder to the copy:
/// "vtips.exe a PATCH zozez.tmp".
std::string tool_command(const Texts& texts, const std::string& patch);

/// The name (CP437) of add-on `index`'s patch (from 0) in the work folder: "option1.ips".
std::string add_on_patch_name(const Texts& texts, std::size_t index);

/// One add-on's line on its screen: "[ ] LABEL" or "[X] LABEL".
std::string add_on_line(const Texts& texts, const std::string& label, bool chosen);

/// "Options appliquées : A, B.", naming the add-ons applied (their labels, CP437).
std::string add_ons_applied_line(const Texts& texts, const std::vector<std::string>& labels);

/// Says that the image NAME is the translation in version EARLIER, which is updated to VERSION.
std::string update_line(const Texts& texts, const std::string& name, const std::string& earlier,
                        const std::string& version);

/// Names the dump that the player holds, DUMP, and the one that the patch asks for, ROM_NAME
/// (empty when the release named none).
std::string known_dump_line(const Texts& texts, const std::string& dump,
                            const std::string& rom_name);

/// "Rom utilisée : NAME", for an image that is not krv.smc.
std::string image_used_line(const Texts& texts, const std::string& name);

/// The CRC-32 found in the player's image and the one expected, as 8 upper-case hex digits.
std::string checksum_line(const Texts& texts, std::uint32_t found, std::uint32_t expected);

/// Says that the image NAME is already the translated image.
std::string translated_line(const Texts& texts, const std::string& name);

/// The refusal of an image NAME that is not the one the patch fits (or, the image being
/// unknown, has another length): image_error_text with NAME in the place of krv.smc.
std::string image_error_line(const Texts& texts, const std::string& name);

/// One line that says why NAME (CP437) holds no image to read, for what bears it: nothing,
/// a folder, a FIFO or device, a link that leads nowhere, or something that cannot be looked at.
/// `given` tells that the player named it.
std::string unreadable_image_line(const Texts& texts, const std::string& name, NameKind kind,
                                  bool given);

/// Says that the folder of the path given does not exist.
std::string folder_missing_line(const Texts& texts, const std::string& path);

/// Says that the image NAME went or changed while the action ran.
std::string vanished_line(const Texts& texts, const std::string& name);

/// Says why the zip archive (or member) NAME gave no image: encrypted, another method, ZIP64,
/// damaged.
std::string archive_fault_line(const Texts& texts, common::ZipFault fault, const std::string& name);

/// Says that the zip archive NAME holds no member of an image's length.
std::string empty_archive_line(const Texts& texts, const std::string& name);

/// Says that the image NAME bears the result's name, which would replace it.
std::string image_is_result_line(const Texts& texts, const std::string& name);

}  // namespace front_end
