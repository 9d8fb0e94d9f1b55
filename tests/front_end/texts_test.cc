#include "front_end/installer/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/core/cp437.h"
#include "front_end/core/native_system.h"
#include "front_end/core/platform.h"
#include "tests/front_end/installer_platform.h"
#include "tests/support/scripted_io.h"

namespace front_end {
namespace {

class TextsTest : public ::testing::Test {
 protected:
  Texts texts = build_texts();
};

// The composed texts, read back as UTF-8, are exactly the joined pieces. The texts that name
// the tool are made from its file name.
TEST_F(TextsTest, ComposedTexts) {
  const std::string tool = utf8_from_cp437(texts.tool_file_name);
  const struct {
    const char* name;
    const std::string& text;
    std::string expected;
  } cases[] = {
      {"translation_kind", texts.translation_kind, "Traduction Anglais - Français"},
      {"title_line", texts.title_line, "Veltrane - Traduction de Korvath"},
      {"help_line", texts.help_line, "Utiliser ↑↓ pour naviguer. ENTREE pour séléctionner"},
      {"tool_file_name", texts.tool_file_name, "vtips.exe"},
      {"busy_text", texts.busy_text, "Opération en cours..."},
      {"mail_command", texts.mail_command, "start mailto:orvendal@veltrane.example.org"},
      {"browser_command", texts.browser_command, "start http://veltrane.example.org"},
      {"image_error_text", texts.image_error_text,
       "La rom (krv.smc) est introuvable ou ne correspond pas au patch à appliquer. Vérifiez que "
       "krv.smc est dans le même dossier que l'utilitaire de distribution ou qu'il s'agit de la "
       "bonne version de la rom."},
      {"busy_folder_text", texts.busy_folder_text,
       "Une autre installation est en cours dans ce dossier. Attendez qu'elle se termine, puis "
       "recommencez."},
      {"legal_text", texts.legal_text,
       "Légalement, vous devez posseder la cartouche originale pour pouvoir utiliser et patcher "
       "la rom. Veltrane n'est en aucunement responsable. Modifier nos traductions et ce "
       "programme sans notre accord écrit est prohibé."},
      {"info_text", texts.info_text,
       "Korvath - Traduction Anglais - Français. Distribué le 31 Mars 2000. Traduction, hacking, "
       "correction et distribution par Veltrane (http://veltrane.example.org). Version traduite "
       "à 100 % Beta 1. Patch à utiliser avec la rom japonaise (téléchargeable sur le site "
       "Veltrane)."},
      {"browser_text", texts.browser_text,
       "Ouverture du navigateur. Si le site de Veltrane ne s'ouvre pas, vérifiez que vous êtes "
       "bien en environnement Windows et que vous disposez d'une connexion à Internet.'"},
      {"mail_text", texts.mail_text,
       "Si vous avez des problèmes ou des questions quant aux traductions et programme de patch, "
       "n'hésitez pas à mailer Orvendal qui se fera un plaisir de vous renseigner. "},
      {"farewell_text", texts.farewell_text,
       "Merci d'utiliser les traductions Veltrane ! N'oubliez pas de visiter notre site "
       "(http://veltrane.example.org) pour des mises à jour et nouvelles traductions."},
      {"credit_line", texts.credit_line,
       "VTPatch version 1.0 - Programme d'installation réalisé par Orvendal"},
      {"notice_line", texts.notice_line, "Copyright (c) 2000 Veltrane - Tous droits réservés"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_from_cp437(c.text), c.expected);
  }
}

// The patch action's lines about the image and the result: each fits one row of 80 columns with
// the longest name it may carry here, and CP437 spells every letter.
TEST_F(TextsTest, ImageAndResultLines) {
  const std::string tool = utf8_from_cp437(texts.tool_file_name);
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"temporary_tool_command", texts.temporary_tool_command, tool + " a zozez.ips zozez.tmp"},
      {"image_used_line", image_used_line(texts, cp437_from_utf8("Korvath (Japan).sfc")),
       "Rom utilisée : Korvath (Japan).sfc"},
      {"checksum_line", checksum_line(texts, 0x0123ABCD, 0xFFFFFFFF),
       "CRC32 de la rom : 0123ABCD ; CRC32 attendu : FFFFFFFF."},
      {"translated_line", translated_line(texts, texts.source_image_name),
       "La rom krv.smc est déjà traduite : rien n'a été modifié."},
      {"disk_full_text", texts.disk_full_text,
       "Disque plein : zozez.smc n'a pas été créé. Libérez de la place et recommencez."},
      {"write_error_text", texts.write_error_text,
       "Écriture impossible dans ce dossier : zozez.smc n'a pas été créé."},
      {"work_name_text", texts.work_name_text,
       "Aucun nom de dossier de travail n'est libre : zozez.smc n'a pas été créé."},
      {"tool_failed_text", texts.tool_failed_text,
       "Le patch n'a pas pu être appliqué : zozez.smc n'a pas été créé."},
      {"result_mismatch_text", texts.result_mismatch_text,
       "Le résultat n'est pas la rom traduite attendue : zozez.smc n'a pas été créé."},
      {"rename_failed_text", texts.rename_failed_text,
       "Le résultat n'a pas pu prendre le nom zozez.smc : vérifiez ce qui porte ce nom."},
      {"tool_success_text", texts.tool_success_text, "Patch appliqué avec succès !"},
      {"dangling link", unreadable_image_line(texts, "krv.smc", NameKind::kDanglingLink, false),
       "krv.smc est un lien vers un fichier introuvable : rien n'a été modifié."},
      {"given and missing", unreadable_image_line(texts, "a.sfc", NameKind::kNothing, true),
       "Le fichier a.sfc est introuvable : vérifiez son nom et son dossier."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_from_cp437(c.text), c.expected);
    EXPECT_LE(c.text.size(), 80u);
    EXPECT_EQ(c.text.find('?'), std::string::npos) << "a letter that CP437 lacks";
  }
  // The refusal of a wrong dump names the file that was tried where it names krv.smc.
  EXPECT_EQ(utf8_from_cp437(image_error_line(texts, cp437_from_utf8("Korvath.sfc"))),
            "La rom (Korvath.sfc) est introuvable ou ne correspond pas au patch à appliquer. "
            "Vérifiez que Korvath.sfc est dans le même dossier que l'utilitaire de distribution ou "
            "qu'il s'agit de la bonne version de la rom.");
  EXPECT_LE(texts.temporary_tool_command.size(), kLongestCommandLine);
}

// A name of up to 60 characters is shown whole; a longer one keeps its start and its end around
// "...", in every line that names a file of the player's, so that a name of 60,000 characters
// makes a line of a few rows.
TEST_F(TextsTest, LongNamesAreShortened) {
  EXPECT_EQ(shown_name("Korvath (Japan).sfc"), "Korvath (Japan).sfc");
  const std::string sixty(60, 'x');
  EXPECT_EQ(shown_name(sixty), sixty);
  const std::string long_name =
      "Korvath.zip:" + std::string(60000, 'A') + cp437_from_utf8(" (Japon, Épopée).sfc");
  const std::string shown = shown_name(long_name);
  EXPECT_EQ(utf8_from_cp437(shown), "Korvath.zip:AAAAAAAAAAAAAAAA...AAAAAAAAA (Japon, Épopée).sfc");
  EXPECT_EQ(shown.size(), kLongestShownName);
  EXPECT_EQ(shown_name(std::string(61, 'y')).size(), kLongestShownName);
  const auto lines = [&](const std::string& name) {
    return std::vector<std::string>{
        image_used_line(texts, name),
        translated_line(texts, name),
        image_error_line(texts, name),
        unreadable_image_line(texts, name, NameKind::kNothing, false),
        unreadable_image_line(texts, name, NameKind::kNothing, true),
        unreadable_image_line(texts, name, NameKind::kFolder, false),
        unreadable_image_line(texts, name, NameKind::kSpecialFile, false),
        unreadable_image_line(texts, name, NameKind::kDanglingLink, false),
        unreadable_image_line(texts, name, NameKind::kUnreachable, false),
        folder_missing_line(texts, name),
        vanished_line(texts, name),
        archive_fault_line(texts, common::ZipFault::kDamaged, name),
        empty_archive_line(texts, name),
        image_is_result_line(texts, name),
    };
  };
  const std::vector<std::string> whole = lines(shown);
  const std::vector<std::string> cut = lines(long_name);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    SCOPED_TRACE(utf8_from_cp437(whole[i]));
    EXPECT_EQ(cut[i], whole[i]) << "the name shown is the shortened one";
    EXPECT_NE(cut[i].find(shown), std::string::npos);
    EXPECT_LE(cut[i].size(), 4u * 80u) << "at most 4 rows";
  }
}

// The accented letters are stored as their code page 437 bytes, the arrows as 24 and 25.
TEST_F(TextsTest, StoredAsCp437Bytes) {
  EXPECT_EQ(texts.busy_text, "Op\x82ration en cours...");
  EXPECT_EQ(texts.help_line.substr(0, 11), "Utiliser \x18\x19");
  EXPECT_EQ(texts.translation_kind.substr(texts.translation_kind.size() - 8),
            "Fran\x87"
            "ais");
  EXPECT_NE(texts.version_text.find("traduite \x85 100"), std::string::npos);
  EXPECT_NE(texts.mail_text.find("probl\x8Ames"), std::string::npos);
  EXPECT_NE(texts.browser_text.find("\x88tes"), std::string::npos);
}

// Command lines are plain ASCII and fit the interpreter's 124 characters; header lines fit a row.
TEST_F(TextsTest, CommandLinesAndHeaderLinesFit) {
  for (const std::string* command :
       {&texts.mail_command, &texts.browser_command, &texts.temporary_tool_command}) {
    SCOPED_TRACE(*command);
    EXPECT_LE(command->size(), kLongestCommandLine);
    for (char c : *command) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  }
  for (const std::string* line :
       {&texts.title_line, &texts.help_line, &texts.credit_line, &texts.notice_line}) {
    EXPECT_LT(line->size(), 80u);
  }
  // The tool's line is made from its file name.
  EXPECT_EQ(texts.temporary_tool_command.substr(0, texts.tool_file_name.size()),
            texts.tool_file_name);
}

// The six labels come from the constant list, padded to 16 bytes; a seventh read is "Out of DATA".
TEST_F(TextsTest, MenuLabelsArePadded) {
  ScreenModel screen;
  ScriptedKeys keys;
  StringSink output;
  InstallerPlatform platform(screen, keys, output);
  read_menu_labels(texts, platform);
  const char* expected[] = {"Patcher         ", "L\x82galit\x82        ", "Informations    ",
                            "Visiter         ", "Mailer          ",       "Quitter         "};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(texts.menu_labels[i], expected[i]);
    EXPECT_EQ(texts.menu_labels[i].size(), static_cast<std::size_t>(label_width));
  }
  try {
    platform.read_constant();
    ADD_FAILURE() << "a seventh constant";
  } catch (const PlatformFailure& failure) {
    EXPECT_STREQ(failure.what(), "Out of DATA");
  }
}

// The page's wordings: none speaks of a folder, a disk, zozez.exe or Windows; every other text,
// and so every other screen, stays byte for byte the same. On a touch screen the request and its
// refusal speak of the page's buttons, neither of keys nor of a drop.
TEST_F(TextsTest, PageWordings) {
  const Texts page = page_texts(texts);
  const Texts touch = page_texts(texts, true);
  const std::string Texts::*changed[] = {
      &Texts::distribution_file_name, &Texts::image_error_text,   &Texts::distribution_error_text,
      &Texts::busy_folder_text,       &Texts::disk_full_text,     &Texts::write_error_text,
      &Texts::rename_failed_text,     &Texts::search_text,        &Texts::missing_image_suffix,
      &Texts::given_missing_suffix,   &Texts::image_request_text, &Texts::none_given_text,
      &Texts::browser_text,
  };
  for (const Texts* wordings : {&page, &touch}) {
    for (const auto text : changed) {
      const std::string wording = utf8_from_cp437(wordings->*text);
      SCOPED_TRACE(wording);
      EXPECT_NE(wordings->*text, texts.*text);
      EXPECT_EQ(cp437_from_utf8(wording), wordings->*text) << "every character has its CP437 glyph";
      for (const char* word : {"dossier", "Disque", "zozez.exe", "utilitaire", "Windows"}) {
        EXPECT_EQ(wording.find(word), std::string::npos) << word;
      }
    }
  }
  for (const auto text : {&Texts::image_error_text, &Texts::missing_image_suffix,
                          &Texts::image_request_text, &Texts::none_given_text}) {
    EXPECT_NE(utf8_from_cp437(page.*text).find("« Choisir la rom »"), std::string::npos)
        << "the page's button, by its label";
  }
  for (const auto text : {&Texts::image_request_text, &Texts::none_given_text}) {
    for (const Texts* wordings : {&page, &touch}) {
      EXPECT_EQ(utf8_from_cp437(wordings->*text).find("krv.smc"), std::string::npos);
    }
    const std::string wording = utf8_from_cp437(touch.*text);
    SCOPED_TRACE(wording);
    EXPECT_NE(wording.find("ouchez « Choisir la rom »"), std::string::npos);
    for (const char* word : {"touche ", "déposez"}) {
      EXPECT_EQ(wording.find(word), std::string::npos) << word;
    }
  }
  EXPECT_EQ(utf8_from_cp437(touch.image_request_cancel_text),
            "Touchez « Annuler » pour revenir au menu.");
  EXPECT_EQ(page.image_request_cancel_text, "") << "the request's line says how to cancel";
  EXPECT_EQ(image_error_line(page, cp437_from_utf8("コルヴァス.sfc")).find("krv.smc"),
            std::string::npos)
      << "a refusal names the file given";
  EXPECT_EQ(texts.image_request_text, "") << "only the page asks for an image";
  EXPECT_EQ(texts.none_given_text, "");
  const std::string Texts::*same[] = {
      &Texts::title_line,
      &Texts::help_line,
      &Texts::credit_line,
      &Texts::notice_line,
      &Texts::legal_text,
      &Texts::info_text,
      &Texts::mail_text,
      &Texts::farewell_text,
      &Texts::browser_command,
      &Texts::mail_command,
      &Texts::image_used_prefix,
      &Texts::checksum_prefix,
      &Texts::checksum_middle,
      &Texts::checksum_suffix,
      &Texts::translated_prefix,
      &Texts::translated_suffix,
      &Texts::tool_failed_text,
      &Texts::result_mismatch_text,
      &Texts::busy_text,
      &Texts::target_image_name,
      &Texts::tool_success_text,
      &Texts::patch_file_name,
      &Texts::temporary_image_name,
      &Texts::missing_image_prefix,
      &Texts::is_folder_suffix,
      &Texts::unreachable_suffix,
      &Texts::archive_damaged_suffix,
      &Texts::work_name_text,
  };
  for (const auto text : same) {
    SCOPED_TRACE(utf8_from_cp437(texts.*text));
    EXPECT_EQ(page.*text, texts.*text);
  }
}

}  // namespace
}  // namespace front_end
