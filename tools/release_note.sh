#!/usr/bin/env bash
# The players' note of a release, LISEZMOI.txt (French, UTF-8), on standard output:
# which file to take on which system, browser or emulator, how to start it, the image that the
# patch fits and the translated image it gives, and how to check the files.
#   release_note.sh                       no image was given: no checksums, no patches for
#                                         emulators
#   release_note.sh EMULATOR_NAME CARTRIDGE_CRC32 CARTRIDGE_SHA1 LENGTH CRC32 MD5 SHA1
# EMULATOR_NAME is the name of the emulators' patches, EMULATOR_NAME.bps and .ips.
# The text is written with plain spaces; French spacing (a non-breaking space before
# : ; ? ! and inside « ») is set once, on the way out. Lines stay within 79 columns.
set -euo pipefail
[ $# -eq 0 ] || [ $# -eq 7 ] || {
  echo "usage: release_note.sh [EMULATOR_NAME CARTRIDGE_CRC32 CARTRIDGE_SHA1 LENGTH CRC32 MD5 SHA1]" >&2
  exit 2
}

nbsp=$'\xc2\xa0'
# 2621952 as the French write it: 2 621 952.
grouped() { sed -E ':a; s/([0-9])([0-9]{3})($| )/\1 \2\3/; ta' <<<"$1"; }
# A non-breaking space before : ; ? ! and inside « », and between the groups of a number.
french_spacing() {
  sed -E ":a; s/([0-9]) ([0-9]{3})([^0-9]|$)/\1$nbsp\2\3/; ta
    s/ ([:;?!])/$nbsp\1/g; s/« /«$nbsp/g; s/ »/$nbsp»/g"
}

which_file() { # [EMULATOR_NAME]
  cat <<'EOF_NOTE'
Quel fichier prendre ?
----------------------

- Linux : linux/zozez.exe. Placez-le à côté de votre image, rendez-le
  exécutable si besoin (chmod +x zozez.exe), puis lancez ./zozez.exe depuis ce
  dossier (ou ./zozez.exe suivi du chemin de l'image), dans un terminal d'au
  moins 80 × 25 caractères.
- Windows : windows/zozez.exe. Placez-le à côté de votre image et
  double-cliquez dessus, ou faites glisser l'image sur zozez.exe. Le programme
  n'est pas signé : si Windows affiche « Windows a protégé votre ordinateur »,
  cliquez sur « Informations complémentaires », puis sur
  « Exécuter quand même ».
- macOS, ChromeOS, téléphone, tablette ou tout autre système : zozez.html.
  Ouvrez-le dans votre navigateur (Firefox, Chrome, Safari, Edge), puis
  donnez-lui votre image avec le bouton « Choisir la rom » ou en la déposant
  sur la page. Après « Patcher », le lien « Télécharger zozez.smc »
  enregistre l'image traduite. Rien ne quitte votre ordinateur : la page
  fonctionne sans connexion, ne se connecte à rien et n'envoie rien.
  Sur un téléphone, ouvrez zozez.html sur http://veltrane.example.org :
  zozez.smc arrive dans vos téléchargements (app Fichiers sur iPhone).
EOF_NOTE
  if [ $# -eq 1 ]; then
    cat <<'EOF_NOTE'
- Émulateur (RetroArch, snes9x, bsnes, ares, émulateurs pour mobile) : le
  patch .bps, ou le .ips pour un émulateur qui ne prend pas les patchs BPS ;
  voir « Avec un émulateur » plus bas.
EOF_NOTE
  else
    cat <<'EOF_NOTE'
- Émulateur : cette version n'a pas de patch pour émulateur.
EOF_NOTE
  fi
  cat <<'EOF_NOTE'
- Autre système, avec un outil de patch IPS : zozez.ips, seulement pour une
  image avec son en-tête de copieur de 512 octets (2 097 664 octets). Sur une
  image sans en-tête (2 097 152 octets, le .sfc habituel), il s'applique sans
  erreur mais donne une image fausse.

Dans le menu, choisissez « Patcher » avec les flèches et Entrée (ou en
touchant l'écran, dans la page) : l'image traduite zozez.smc apparaît à côté
de votre image, ou au téléchargement dans la page.

EOF_NOTE
}

image_unknown() {
  cat <<'EOF_NOTE'
L'image qu'il vous faut
-----------------------

Le patch est fait pour l'image de la cartouche japonaise avec son en-tête de
copieur de 512 octets (2 097 664 octets), nommée krv.smc. Pour cette
version, l'image n'a pas été vérifiée : le programme d'installation n'en teste
que la taille.

EOF_NOTE
}

image_known() { # CARTRIDGE_CRC32 CARTRIDGE_SHA1 LENGTH CRC32 MD5 SHA1
  cat <<EOF_NOTE
L'image qu'il vous faut
-----------------------

Le patch est fait pour l'image de la cartouche japonaise dont les données,
sans en-tête, ont pour sommes de contrôle :

  CRC32  $1
  SHA-1  $2

Le programme d'installation accepte cette image avec ou sans son en-tête de
copieur de 512 octets (2 097 664 ou 2 097 152 octets), sous n'importe quel
nom, et même dans son archive .zip, sans la décompresser : il la reconnaît à
son contenu.

L'image traduite
----------------

zozez.smc, avec son en-tête de copieur, fait $(grouped "$3") octets et a pour
sommes de contrôle :

  CRC32  $4
  MD5    $5
  SHA-1  $6

EOF_NOTE
}

emulators() { # EMULATOR_NAME
  cat <<EOF_NOTE
Avec un émulateur
-----------------

Les émulateurs (RetroArch, snes9x, bsnes, ares, et ceux pour mobile)
appliquent eux-mêmes un patch posé à côté de la rom qu'ils chargent, quand il
porte le même nom qu'elle. Leurs roms sont sans en-tête (2 097 152 octets, le
.sfc habituel) ; ces deux patchs sont faits pour elles :

  $1.bps
      le patch BPS, à prendre de préférence ;
  $1.ips
      le même changement en IPS, pour un émulateur qui ne prend pas le BPS.

Prenez-en un seul, renommez-le comme votre rom en gardant son extension (par
exemple Korvath.sfc et Korvath.bps), et placez-le seul à côté d'elle : quand
les deux sont là, RetroArch prend le .ips avant le .bps. N'utilisez pas
zozez.ips avec un émulateur : il est fait pour une image avec en-tête.

Le .bps connaît le CRC32 de la rom qu'il attend (donné plus haut) : avec une
autre rom, l'émulateur le refuse et le jeu démarre sans traduction. Un jeu
encore en japonais veut donc dire que la rom n'est pas la bonne.

EOF_NOTE
}

checking() {
  cat <<'EOF_NOTE'
Vérifier les fichiers
---------------------

SHA256SUMS donne la somme de contrôle SHA-256 de chaque fichier de cette
version. Sous Linux, « sha256sum -c SHA256SUMS » dans ce dossier les vérifie
tous. Sous Windows, « certutil -hashfile FICHIER SHA256 » dans l'invite de
commandes, ou « Get-FileHash FICHIER » dans PowerShell, donne celle d'un
fichier : elle doit être celle de sa ligne dans SHA256SUMS (en majuscules ou
en minuscules, c'est la même).

Veltrane : http://veltrane.example.org
EOF_NOTE
}

note() {
  cat <<'EOF_NOTE'
Korvath, traduction française de Veltrane
=========================================

Ce programme d'installation fabrique l'image traduite zozez.smc à partir de
votre image de la cartouche japonaise, qu'il laisse telle quelle.

EOF_NOTE
  if [ $# -eq 0 ]; then
    which_file
    image_unknown
  else
    which_file "$1"
    image_known "${@:2}"
    emulators "$1"
  fi
  checking
}

note "$@" | french_spacing
