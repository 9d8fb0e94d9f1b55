#!/usr/bin/env bash
# The players' note of a release, LISEZMOI.txt (French, UTF-8), on standard output:
# which file to take on which system, how to start it, the image that the patch fits
# and the translated image it gives.
#   release_note.sh                       no image was given: the note says so
#   release_note.sh CARTRIDGE_CRC32 CARTRIDGE_SHA1 LENGTH CRC32 MD5 SHA1
set -euo pipefail
[ $# -eq 0 ] || [ $# -eq 6 ] || { echo "usage: release_note.sh [CARTRIDGE_CRC32 CARTRIDGE_SHA1 LENGTH CRC32 MD5 SHA1]" >&2; exit 2; }

# 2621952 as the French write it: 2 621 952.
grouped() { sed -E ':a; s/([0-9])([0-9]{3})($| )/\1 \2\3/; ta' <<<"$1"; }

cat <<'EOF_NOTE'
Korvath, traduction française de Veltrane
=========================================

Ce programme d'installation fabrique l'image traduite zozez.smc à partir de
votre image de la cartouche japonaise, qu'il laisse telle quelle.

Quel fichier prendre ?
----------------------

- Linux : linux/zozez.exe. Placez-le à côté de votre image, rendez-le
  exécutable si besoin (chmod +x zozez.exe), puis lancez ./zozez.exe depuis ce
  dossier (ou ./zozez.exe suivi du chemin de l'image), dans un terminal d'au
  moins 80 x 25 caractères.
- Windows : windows/zozez.exe. Placez-le à côté de votre image et
  double-cliquez dessus, ou faites glisser l'image sur zozez.exe. Le programme
  n'est pas signé : si Windows affiche « Windows a protégé votre ordinateur »,
  cliquez sur « Informations complémentaires », puis sur
  « Exécuter quand même ».
- Autre système, ou émulateur qui applique lui-même les patchs : zozez.ips,
  le patch IPS seul.

Dans le menu, choisissez « Patcher » avec les flèches et Entrée : l'image
traduite zozez.smc apparaît à côté de votre image.

L'image qu'il vous faut
-----------------------

EOF_NOTE
if [ $# -eq 0 ]; then
  cat <<'EOF_NOTE'
Le patch est fait pour l'image de la cartouche japonaise avec son en-tête de
copieur de 512 octets (2 097 664 octets), nommée krv.smc. Pour cette version,
l'image n'a pas été vérifiée : le programme d'installation n'en teste que la
taille.

EOF_NOTE
else
  cat <<EOF_NOTE
Le patch est fait pour l'image de la cartouche japonaise dont les données,
sans en-tête, ont pour sommes :

  CRC32  $1
  SHA-1  $2

Le programme d'installation accepte cette image avec ou sans son en-tête de
copieur de 512 octets (2 097 664 ou 2 097 152 octets), sous n'importe quel nom :
il la reconnaît à son contenu.

L'image traduite
----------------

zozez.smc fait $(grouped "$3") octets et a pour sommes :

  CRC32  $4
  MD5    $5
  SHA-1  $6

EOF_NOTE
fi
cat <<'EOF_NOTE'
Vérifier les fichiers
---------------------

SHA256SUMS donne l'empreinte SHA-256 de chaque fichier de cette version :
sous Linux, « sha256sum -c SHA256SUMS » dans ce dossier les vérifie.

Veltrane : http://veltrane.example.org
EOF_NOTE
