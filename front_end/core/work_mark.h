// How the installer's work folders are known: their names begin alike, and a
// mark file inside says, to the next run and to a player who finds one, what
// the folder is.
#pragma once

namespace front_end {

/// The start of every work folder's name.
inline constexpr const char* kWorkFolderPrefix = "zozez-travail-";

/// The mark file in a work folder.
inline constexpr const char* kWorkMarkName = "zozez-travail.txt";

/// What the mark file holds, byte for byte.
inline constexpr const char* kWorkMarkText =
    "Dossier de travail de l'installation de la traduction de Korvath (zozez.exe).\n"
    "Il est supprimé à la fin de l'installation, ou par la suivante.\n";

}  // namespace front_end
