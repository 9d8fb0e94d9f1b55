#!/usr/bin/env bash
# Runs the terminal driver in a real terminal (tmux, 80 x 25) and checks what
# the pane shows, its colours, the keys as decoded, and that the terminal's
# mode afterwards equals its mode before: after a normal end, after the
# failure report, after each signal that ends the program, after an exception
# that escapes, and when the terminal is too small; while stopped by SIGTSTP
# the mode is given back. A resize makes the program paint everything again; a
# terminal that shrinks below 80 x 25 shows one line and takes no key until it
# is large enough again.
#   terminal_test.sh DRIVER
set -euo pipefail
driver=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
unset TMUX  # our private servers are not nested in the caller's tmux, if any

work=$(mktemp -d)
socket=""
sockets=()
source "$(dirname "$0")/../support/tmux.sh"
cleanup() {
  for socket in "${sockets[@]}"; do stop_tmux_server; done
  rm -rf "$work"
}
trap cleanup EXIT

pane_has_line() { tm capture-pane -p -t t | grep -qxF -- "$1"; }
pane_row_sgr() { tm capture-pane -p -e -t t | sed -n "${1}p"; }
pane_joined_has() { tm capture-pane -p -J -t t | grep -qF -- "$1"; } # wrapped lines joined

# A fresh tmux server and session of the given size in a fresh folder, running a command. Each
# run has a server of its own: a server that is still exiting cannot take a new session.
new_session() {
  local width=$1 height=$2 run=$3 command=$4
  mkdir -p "$work/$run"
  cd "$work/$run"
  if [ -n "$socket" ]; then stop_tmux_server; fi
  socket="vtpatch-test-$$-$run"
  sockets+=("$socket")
  tm new-session -d -s t -x "$width" -y "$height" "$command"
  tm set -g status off >/dev/null
}

# Starts the driver, the terminal's mode recorded before and after.
start() {
  new_session "$1" "$2" "$3" \
    "ulimit -c 0; tty > tty; stty -g > before; '$driver' pid; echo \$? > status; stty -g > after; touch finished; sleep 600"
}
ended() { [ -e finished ]; }
same_mode() { # [CASE]
  if ! [ -s before ] || ! cmp -s before after; then
    fail "${1:+$1: }terminal mode changed: $(cat before) -> $(cat after)"
  fi
}

echo "== keys, colours and a normal end"
start 80 25 normal
wait_until "the first screen" pane_has "PRET"
[ "$(pane_row 1)" = "Veltrane - Traduction de Korvath" ] || fail "row 1"
[ "$(pane_row 2)" = "Utiliser ↑↓ pour naviguer. ENTREE pour séléctionner" ] || fail "row 2"
[ "$(pane_row 11)" = "                               Patcher" ] || fail "row 11"
[ "$(pane_row 12)" = "                               Légalité" ] || fail "row 12"
# Colours: 15 on 0 for the title, 15 on 1 and 0 on 7 for the bars.
pane_row_sgr 1 | grep -qF $'\e[97m\e[40mVeltrane' || fail "title colours: $(pane_row_sgr 1 | cat -v)"
pane_row_sgr 11 | grep -qF $'\e[97m\e[44mPatcher         ' || fail "bar colours: $(pane_row_sgr 11 | cat -v)"
pane_row_sgr 12 | grep -qF $'\e[30m\e[47mLégalité        ' || fail "bar colours: $(pane_row_sgr 12 | cat -v)"
count=0
for case in "Down|0,80" "Up|0,72" "Right|0,77" "Left|0,75" "Escape|27" "Enter|13" "C-c|3" "x|120"; do
  key=${case%%|*}
  codes=${case#*|}
  count=$((count + 1))
  tm send-keys -t t "$key"
  wait_until "key $key" pane_has_line "touche $count : $codes"
done
count=$((count + 1))
tm send-keys -t t -l "é"
wait_until "é" pane_has_line "touche $count : 130"
tm send-keys -t t q
wait_until "the end" ended
[ "$(cat status)" = 0 ] || fail "exit status $(cat status)"
same_mode
# The last screen stays visible.
pane_has "Veltrane - Traduction de Korvath" || fail "last screen gone"
pane_has "au revoir" || fail "last line gone"
# The cursor is visible again, on the row below the last line printed, where the prompt goes.
[ "$(tm display -p -t t '#{cursor_flag} #{cursor_y} #{cursor_x}')" = "1 22 0" ] ||
  fail "cursor after the end: $(tm display -p -t t '#{cursor_flag} #{cursor_y} #{cursor_x}')"

echo "== the failure report"
start 80 25 failure
wait_until "the first screen" pane_has "PRET"
tm send-keys -t t f
wait_until "the report" pane_has "Hit any key to return to system"
pane_has "Illegal function call in module VTPATCH  at address " || fail "report line"
# Keys typed during the report's pause are discarded: press until one ends the run.
wait_until "the end" press_until_ended
# A run that ends with the failure report is not a success.
[ "$(cat status)" = 1 ] || fail "exit status $(cat status)"
same_mode

echo "== signals that end the program"
# Each ends it as its default action says (the shell's status is 128 + its number), and the
# terminal's mode comes back first.
for signal in TERM HUP INT QUIT PIPE USR1 ALRM ABRT SEGV XCPU XFSZ RTMIN; do
  start 80 25 "signal-$signal"
  wait_until "the first screen" pane_has "PRET"
  kill -s "$signal" "$(cat pid)"
  wait_until "the end after SIG$signal" ended
  [ "$(cat status)" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: exit status $(cat status)"
  same_mode "SIG$signal"
  [ "$(tm display -p -t t '#{cursor_flag}')" = 1 ] || fail "SIG$signal: the cursor is hidden"
done

echo "== stopped from outside, then brought back with fg"
# An interactive shell with job control, as a user has it.
start_shell() { new_session 80 25 "$1" "env PS1='$ ' bash --norc --noprofile -i"; }
type_line() { tm send-keys -t t -l "$1"; tm send-keys -t t Enter; }
start_shell stop
type_line "tty > tty; stty -g > before; '$driver' pid; stty -g > after; touch finished"
wait_until "the first screen" pane_has "PRET"
kill -TSTP "$(cat pid)"
wait_until "the shell's prompt" pane_has "Stopped"
type_line "stty -g > stopped; fg"
wait_until "the mode while stopped" [ -s stopped ]
cmp -s before stopped || fail "mode while stopped: $(cat stopped), before: $(cat before)"
wait_until "a repaint over the shell's lines" eval '! pane_has "Stopped"'
[ "$(pane_row 1)" = "Veltrane - Traduction de Korvath" ] || fail "row 1 after fg"
tm send-keys -t t Down
wait_until "a key after fg" pane_has_line "touche 1 : 0,80"
tm send-keys -t t q
wait_until "the end" ended
same_mode

echo "== an exception that escapes"
start 80 25 exception
wait_until "the first screen" pane_has "PRET"
tm send-keys -t t e
wait_until "the end" ended
[ "$(cat status)" != 0 ] || fail "the driver did not abort"
same_mode

echo "== a resize repaints everything"
start 80 25 resize
wait_until "the first screen" pane_has "PRET"
# Something else writes on the terminal behind the program's back; after a resize the program
# paints every cell again, and the stray text is gone.
printf '\e[5;1HSTRAY TEXT' > "$(cat tty)"
wait_until "the stray text" pane_has "STRAY TEXT"
tm resize-window -t t -x 90 -y 30
wait_until "the repaint" eval '! pane_has "STRAY TEXT"'
[ "$(pane_row 1)" = "Veltrane - Traduction de Korvath" ] || fail "row 1 after the resize"
[ "$(pane_row 11)" = "                               Patcher" ] || fail "row 11 after the resize"
tm send-keys -t t q
wait_until "the end" ended
same_mode

echo "== a terminal that shrinks below 80 x 25 and grows again"
start 80 25 shrink
wait_until "the first screen" pane_has "PRET"
tm resize-window -t t -x 70 -y 20
wait_until "the notice" pane_joined_has "au moins 80 colonnes et 25 lignes (il en a 70 x 20)."
pane_has "PRET" && fail "the screen is still drawn on a small terminal"
tm resize-window -t t -x 75 -y 30
wait_until "the notice with the new size" pane_joined_has "(il en a 75 x 30)."
# Keys do nothing while the screen does not fit: not even "q" ends the program.
tm send-keys -t t x q
tm resize-window -t t -x 80 -y 25
wait_until "the screen again" pane_has "PRET"
[ "$(pane_row 1)" = "Veltrane - Traduction de Korvath" ] || fail "row 1 after growing"
[ "$(pane_row 11)" = "                               Patcher" ] || fail "row 11 after growing"
pane_has "au moins" && fail "the notice is still there"
ended && fail "a key typed on the small terminal ended the program"
pane_has "touche" && fail "a key typed on the small terminal was taken"
tm send-keys -t t Down
wait_until "a key after growing" pane_has_line "touche 1 : 0,80"
tm send-keys -t t q
wait_until "the end" ended
same_mode

echo "== a terminal smaller than 80 x 25"
start 79 25 small
wait_until "the end" ended
[ "$(cat status)" = 1 ] || fail "exit status $(cat status)"
pane_has "au moins 80 colonnes et 25 lignes" || fail "no message"
pane_has "PRET" && fail "drew on a small terminal"
same_mode

echo "PASS"
