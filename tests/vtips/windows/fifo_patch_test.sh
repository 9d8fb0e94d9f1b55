#!/usr/bin/env bash
# vtips.exe reading its patch from a pipe (a FIFO that Wine shows as a pipe):
# the patch is copied to a temporary file, read whole, and only then applied;
# a cut one leaves the target as it was. No copy stays in the temporary folder.
#   fifo_patch_test.sh WINE_RUN VTIPS_EXE
set -euo pipefail
wine_run=$(realpath "$1")
vtips=$(realpath "$2")
work=$(mktemp -d)
writer=
trap '[ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix=${ZOZEZ_WINEPREFIX:-${WINEPREFIX:-/tmp/zozez-wine-$(id -u)}}

whole='PATCH\x00\x00\x02\x00\x02abEOF'
cut='PATCH\x00\x00\x02\x00\x05ab'
# name, patch bytes, status, target afterwards, message
check() {
  local name=$1 patch=$2 status=$3 result=$4 message=$5
  mkfifo "$work/p.ips"
  printf '0123456789' >"$work/t.smc"
  printf "$patch" >"$work/p.ips" &
  writer=$!
  local got=0
  (cd "$work" && "$wine_run" "$vtips" a p.ips t.smc) 2>"$work/err" || got=$?
  # A reader of our own lets the writer end even if the tool never opened the FIFO.
  exec 3<>"$work/p.ips"
  wait "$writer" || true
  exec 3<&-
  writer=
  rm -f "$work/p.ips"
  [ "$got" = "$status" ] || fail "$name: status $got, not $status"
  [ "$(cat "$work/t.smc")" = "$result" ] || fail "$name: the target holds $(cat "$work/t.smc")"
  grep -qF "$message" "$work/err" || fail "$name: no \"$message\" in $(cat "$work/err")"
}
check "whole patch" "$whole" 0 01ab456789 "Patch appliqué avec succès !"
check "cut patch" "$cut" 1 0123456789 "p.ips: erreur indeterminée, procédure incomplète"
left=$(find "$prefix/drive_c" -iname 'vtips-*.tmp' 2>/dev/null)
[ -z "$left" ] || fail "the patch's copy stayed: $left"
echo "PASS: a patch through a pipe, whole and cut"
