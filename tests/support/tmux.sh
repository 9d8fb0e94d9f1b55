# Helpers for tests that run a program inside a private tmux server; source it.
# The sourcing script calls tmux_test_start, or sets `socket` (the server's
# name) itself before it starts a server, and may define `on_failure` to print
# more when a check fails. The session is always named t.

tm() { tmux -L "$socket" -f /dev/null "$@"; }

# Takes the server down; tmux leaves its socket file behind, so that goes too.
stop_tmux_server() {
  tm kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
}

# Starts a test: a scratch folder in `work`, the server's name in `socket` (NAME and the test's
# process), and traps that take both down however the test ends, killed on its timeout too. The
# sourcing script may define `cleanup_more`, which runs once the server is down and before the
# folder goes.
tmux_test_start() { # NAME
  work=$(mktemp -d)
  socket="$1-$$"
  trap tmux_test_cleanup EXIT
  trap 'exit 1' TERM INT HUP
}
tmux_test_cleanup() {
  stop_tmux_server
  if declare -F cleanup_more >/dev/null; then cleanup_more; fi
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  echo "--- pane:"
  tm capture-pane -p -t t 2>/dev/null || true
  if declare -F on_failure >/dev/null; then on_failure; fi
  exit 1
}

# Waits until a command succeeds: up to 120 s, for a loaded machine or a sanitizer build.
wait_until() {
  local what=$1
  shift
  for _ in $(seq 1200); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for $what"
}

# Presses a key until the program has ended (the sourcing script defines `ended`): the failure
# report discards the keys typed during its pause, so one key may not be enough.
press_until_ended() {
  ended && return 0
  tm send-keys -t t x
  sleep 0.3
  ended
}

pane_has() { tm capture-pane -p -t t | grep -qF -- "$1"; }
pane_row() { tm capture-pane -p -t t | sed -n "${1}p"; }
