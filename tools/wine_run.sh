#!/usr/bin/env bash
# Runs a Windows program under Wine, in a prefix of its own (made on first use),
# quietly, with one wineserver shared by the calls that follow each other
# closely, so that each call is quick; it ends, with Wine's services, a few
# seconds after the last program that uses it.
#   tools/wine_run.sh PROGRAM.exe [ARGUMENT...]
# ZOZEZ_WINEPREFIX names the prefix (default: /tmp/zozez-wine-$UID).
set -euo pipefail
export WINEPREFIX=${ZOZEZ_WINEPREFIX:-${WINEPREFIX:-/tmp/zozez-wine-$(id -u)}}
export WINEDEBUG=-all
# Without these a device-driver process burns a processor all the time.
export WINEDLLOVERRIDES="winebus.sys=d;wineusb.sys=d"
export WINEARCH=win64
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One prefix set-up at a time: tests may start in parallel.
  (
    flock 9
    if [ ! -e "$WINEPREFIX/system.reg" ]; then
      wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# A server with its streams detached, which outlives its last program by 5 s,
# and Wine's services started by a detached wineboot: the first program of a
# new server starts the services, which keep that program's standard streams,
# so that a caller's pipe would stay open as long as the server runs.
# ("wineserver -p5" ends at once, with status 2, when the prefix's server is
# running already.) Neither may keep the lock's descriptor, or the lock would
# be held as long.
(
  flock 9
  if setsid wineserver -p5 </dev/null >/dev/null 2>&1 9>&-; then
    setsid wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
