#!/usr/bin/env bash
# The installer used the hard way, each run in a real terminal (tmux, 80 x 25)
# in a folder with the distribution file and the sample image: closed standard
# streams, a file-size limit that the patch action runs into, a command
# interpreter that resets the terminal, a desktop opener that does not return,
# a command interpreter that cannot be started, and a run cut short by a signal
# while the tool works. Every run must give the terminal back in the mode it
# had, and end with the status that the case says.
#   hostile_use_test.sh DISTRIBUTION_FILE SAMPLE_IMAGE
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
distribution=$(realpath "$1")
image=$(realpath "$2")
translated=$(dirname "$image")/zozez_translated.smc
here=$(cd "$(dirname "$0")" && pwd)
unset TMUX # our private servers are not nested in the caller's tmux, if any

work=$(mktemp -d)
socket=""
sockets=()
source "$here/../support/tmux.sh"
cleanup() {
  for socket in "${sockets[@]}"; do stop_tmux_server; done
  if [ -s "$work/opener-pid" ]; then kill "$(cat "$work/opener-pid")" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# A test killed on its timeout still takes its tmux servers down.
trap 'exit 1' TERM INT HUP

run="" # the current run's folder under $work: the player's files are in $run/folder
on_failure() {
  echo "--- folder:"
  ls -la "$run/folder" 2>/dev/null || true
}

# Starts ./zozez.exe in a fresh folder, on a fresh tmux server: NAME names the run, PREPARE is
# shell code run in a subshell just before the program (a limit), REDIRECTIONS apply to the
# program, and ENVIRONMENT is what env changes (by default: no COMSPEC, so that the front end's
# own interpreter runs). The run records the program's pid and exit status, and the terminal's
# mode before and after.
start() {
  local name=$1 prepare=$2 redirections=$3 environment=${4:--u COMSPEC}
  run=$work/$name
  rm -f "$run/done" "$run/status" "$run/before" "$run/after" "$run/pid"
  mkdir -p "$run/folder"
  cp "$distribution" "$run/folder/zozez.exe"
  cp "$image" "$run/folder/krv.smc"
  if [ -n "$socket" ]; then stop_tmux_server; fi
  socket="zozez-hostile-test-$$-$name"
  sockets+=("$socket")
  cat > "$run/pane.sh" <<EOF
stty -g > ../before
($prepare; echo \$BASHPID > ../pid; exec env $environment ./zozez.exe $redirections)
echo \$? > ../status
stty -g > ../after
touch ../done
sleep 600
EOF
  tm new-session -d -s t -x 80 -y 25 -c "$run/folder" "bash '$run/pane.sh'"
  tm set -g status off >/dev/null
}
ended() { [ -e "$run/done" ]; }
expect_end() { # STATUS
  wait_until "the end" ended
  [ "$(cat "$run/status")" = "$1" ] || fail "exit status $(cat "$run/status"), expected $1"
  if ! [ -s "$run/before" ] || ! cmp -s "$run/before" "$run/after"; then
    fail "terminal mode changed: $(cat "$run/before") -> $(cat "$run/after")"
  fi
}
folder_holds() { [ "$(cd "$run/folder" && ls -A | tr '\n' ' ')" = "$1" ]; }
# "TEXT|FOREGROUND on BACKGROUND" of the menu bar on ROW.
bar() { tm capture-pane -p -e -t t | python3 "$here/pane_cells.py" "$1" 32 47; }
bar_is() { [ "$(bar "$1")" = "$2" ]; }
quit() { # from the menu with entry 1 selected: the up arrow's wrap reaches "Quitter"
  tm send-keys -t t Up
  wait_until "Quitter selected" bar_is 16 "Quitter         |15 on 1"
  tm send-keys -t t Enter
  expect_end 0
}

echo "== closed standard streams"
# A closed descriptor is /dev/null from the start, so no file ever takes its number; without a
# terminal on standard input and output the program refuses to start.
count=0
for case in "2>&-|runs" "<&-|refuses" ">&-|refuses" "<&- >&- 2>&-|refuses"; do
  redirections=${case%|*}
  count=$((count + 1))
  start "closed-$count" true "$redirections"
  if [ "${case#*|}" = refuses ]; then
    expect_end 1
    if [[ "$redirections" != *"2>&-"* ]]; then
      pane_has "L'entrée et la sortie standard doivent être un terminal." || fail "no refusal"
    fi
    continue
  fi
  wait_until "the menu" pane_has "Quitter"
  [ "$(readlink "/proc/$(cat "$run/pid")/fd/2")" = /dev/null ] ||
    fail "descriptor 2 is $(readlink "/proc/$(cat "$run/pid")/fd/2")"
  quit
done

echo "== a file-size limit"
# No signal ends the program: the writes fail and say so. At 2000 KiB the front end's copy of
# krv.smc fails, at 200 KiB the extraction of the tool fails too: either way one line says that
# the disk is full, the half-written files go, and an earlier zozez.smc stays as it was.
action_ended() { ended || tm capture-pane -p -t t | grep -qE "Patch appliqué avec succès !|Disque plein|Hit any key"; }
for limit in 2000 200; do
  start "limit-$limit" "ulimit -f $limit" ""
  printf 'earlier result' > "$run/folder/zozez.smc"
  wait_until "the menu" pane_has "Quitter"
  tm send-keys -t t Enter
  wait_until "the end of the action" action_ended
  ended && fail "the program ended during the action"
  pane_has "Patch appliqué avec succès !" && fail "a success with a limit of $limit KiB"
  pane_has "Disque plein : zozez.smc n'a pas été créé. Libérez de la place et recommencez." ||
    fail "no line about the full disk"
  wait_until "the menu after the action" bar_is 11 "Patcher         |15 on 1"
  folder_holds "krv.smc zozez.exe zozez.smc " || fail "the folder holds: $(cd "$run/folder" && ls -A)"
  [ "$(cat "$run/folder/zozez.smc")" = "earlier result" ] || fail "the earlier zozez.smc has changed"
  cmp -s "$run/folder/krv.smc" "$image" || fail "krv.smc has changed"
  quit
done

echo "== a command interpreter that cannot be started"
# The failure report, a key, and the run ends with status 1: the report is not a success. The
# action's temporary copy goes with it.
start no-interpreter true "" "COMSPEC=$work/no-such-interpreter"
wait_until "the menu" pane_has "Quitter"
tm send-keys -t t Enter
wait_until "the failure report" pane_has "Hit any key to return to system"
pane_has "Illegal function call in module VTPATCH  at address " || fail "no failure report"
# Keys typed during the report's pause are discarded: press until one ends the run.
wait_until "the end" press_until_ended
expect_end 1
folder_holds "krv.smc zozez.exe " || fail "the folder holds: $(cd "$run/folder" && ls -A)"

echo "== a run cut short by a signal while the tool works"
# The interpreter stands in for a tool that takes its time; the signal ends it with the front end.
# No zozez.smc but the earlier one is left, nor any work folder. A run killed outright cannot
# clean up: the next one removes what it left, and patches.
cat > "$work/slow-interpreter" <<EOF
#!/bin/sh
case "\$2" in
  vtips.exe*) echo \$\$ > '$work/tool-pid'; exec sleep 600 ;;
esac
EOF
chmod +x "$work/slow-interpreter"
gone() { ! kill -0 "$1" 2>/dev/null; }
work_folders() { (cd "$run/folder" && ls -d zozez-travail-* 2>/dev/null | wc -l); }
for signal in TERM HUP KILL; do
  rm -f "$work/tool-pid"
  start "cut-$signal" true "" "COMSPEC=$work/slow-interpreter"
  printf 'earlier result' > "$run/folder/zozez.smc"
  wait_until "the menu" pane_has "Quitter"
  tm send-keys -t t Enter
  wait_until "the tool's run" [ -s "$work/tool-pid" ]
  compgen -G "$run/folder/zozez-travail-*/zozez.tmp" >/dev/null || fail "no copy in a work folder"
  front_end=$(cat "$run/pid")
  tool=$(cat "$work/tool-pid")
  case $signal in
    TERM)
      kill -TERM "$front_end" "$tool"
      wait_until "the end" ended
      [ "$(cat "$run/status")" = 143 ] || fail "exit status $(cat "$run/status"), expected 143"
      cmp -s "$run/before" "$run/after" || fail "terminal mode changed" ;;
    HUP) stop_tmux_server ;; # the terminal closes: SIGHUP to the front end and the tool
    KILL) kill -KILL "$front_end" "$tool" ;;
  esac
  wait_until "the front end's end" gone "$front_end"
  wait_until "the tool's end" gone "$tool"
  [ "$(cat "$run/folder/zozez.smc")" = "earlier result" ] || fail "the earlier zozez.smc has changed"
  if [ "$signal" = KILL ]; then
    [ "$(work_folders)" = 1 ] || fail "the killed run left $(work_folders) work folders"
  else
    # On its way out the front end removed what it was writing.
    folder_holds "krv.smc zozez.exe zozez.smc " || fail "the folder holds: $(cd "$run/folder" && ls -A)"
  fi
  start "cut-$signal" true ""
  wait_until "the menu" pane_has "Quitter"
  tm send-keys -t t Enter
  wait_until "the success line" pane_has "Patch appliqué avec succès !"
  wait_until "the menu after the action" bar_is 11 "Patcher         |15 on 1"
  cmp -s "$run/folder/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
  folder_holds "krv.smc zozez.exe zozez.smc " || fail "the folder holds: $(cd "$run/folder" && ls -A)"
  quit
done

echo "== a command interpreter that resets the terminal"
# It puts the terminal in its normal mode and writes on it behind the front end's back, and it
# records the signal handling that it was started with.
cat > "$work/interpreter" <<EOF
#!/bin/sh
# Builtins only: the shell reads its own state before it forks anything, when nothing of its
# own is blocked.
while IFS= read -r line; do
  case \$line in Sig[IB]*) printf '%s\\n' "\$line" ;; esac
done < /proc/\$\$/status > '$work/interpreter-signals.part'
mv '$work/interpreter-signals.part' '$work/interpreter-signals'
stty sane < /dev/tty
printf '\\033[20;1HSTRAY TEXT' > /dev/tty
EOF
chmod +x "$work/interpreter"
start comspec true "" "COMSPEC=$work/interpreter"
wait_until "the menu" pane_has "Quitter"
for _ in 1 2 3; do tm send-keys -t t Down; done
wait_until "Visiter selected" bar_is 14 "Visiter         |15 on 1"
tm send-keys -t t Enter
wait_until "the interpreter's run" [ -s "$work/interpreter-signals" ]
# Its text stays; what the interpreter wrote on the terminal is painted over.
wait_until "the repaint" eval '! pane_has "STRAY TEXT"'
pane_has "Ouverture du navigateur." || fail "the entry's text is gone"
# The arrows still move the selection: the terminal is in the front end's mode again.
tm send-keys -t t Down
wait_until "Mailer selected" bar_is 15 "Mailer          |15 on 1"
pane_has "^[" && fail "a key was echoed"
for _ in 1 2; do tm send-keys -t t Down; done
wait_until "Patcher selected" bar_is 11 "Patcher         |15 on 1"
quit
# glibc's posix_spawn leaves its two internal signals (32 and 33) ignored in every child.
blocked=$(sed -n 's/^SigBlk:\t//p' "$work/interpreter-signals")
ignored=$(sed -n 's/^SigIgn:\t//p' "$work/interpreter-signals")
(((0x$blocked | (0x$ignored & ~0x180000000)) == 0)) ||
  fail "the interpreter started with signals blocked or ignored: $(cat "$work/interpreter-signals")"

echo "== a desktop opener that does not return"
# It sleeps as long as a browser may stay open: "Visiter" must give the menu back while it
# sleeps, with the opener on its own, no child of the front end's, and no zombie left.
mkdir -p "$work/bin"
cat > "$work/bin/xdg-open" <<END
#!/bin/sh
printf '%s\n' "\$*" > '$work/opened.part'
echo \$\$ > '$work/opener-pid'
mv '$work/opened.part' '$work/opened'
exec sleep 600
END
chmod +x "$work/bin/xdg-open"
start opener true "" "-u COMSPEC -u WAYLAND_DISPLAY DISPLAY=:0 PATH=$work/bin:$PATH"
wait_until "the menu" pane_has "Quitter"
for _ in 1 2 3; do tm send-keys -t t Down; done
wait_until "Visiter selected" bar_is 14 "Visiter         |15 on 1"
tm send-keys -t t Enter
wait_until "the opener's start" [ -s "$work/opened" ]
[ "$(cat "$work/opened")" = "http://veltrane.example.org" ] || fail "the opener got: $(cat "$work/opened")"
# The menu takes keys again while the opener sleeps.
tm send-keys -t t Down
wait_until "Mailer selected" bar_is 15 "Mailer          |15 on 1"
pane_has "Ouverture du navigateur." || fail "the entry's text is gone"
opener=$(cat "$work/opener-pid")
kill -0 "$opener" 2>/dev/null || fail "the opener does not sleep any more"
front_end=$(cat "$run/pid")
read -r parent session terminal < <(ps -o ppid=,sid=,tty= -p "$opener")
[ "$parent" != "$front_end" ] || fail "the opener is the front end's child"
[ "$session" = "$opener" ] && [ "$terminal" = "?" ] ||
  fail "the opener is tied to the terminal: session $session, terminal $terminal"
children=$(ps -o pid=,stat=,args= --ppid "$front_end" || true)
[ -z "$children" ] || fail "the front end has children: $children"
tm send-keys -t t Down
wait_until "Quitter selected" bar_is 16 "Quitter         |15 on 1"
tm send-keys -t t Enter
expect_end 0
kill "$opener"

echo "PASS"
