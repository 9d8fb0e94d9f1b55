#!/usr/bin/env bash
# The Windows programs are linked statically: each imports system DLLs only,
# never the C++ runtime, libgcc or the threads library of mingw-w64.
#   windows_imports_test.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift
status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || { echo "FAIL: $program imports nothing readable"; status=1; }
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | shell32.dll) ;;
      *) echo "FAIL: $program imports $dll"; status=1 ;;
    esac
  done
  echo "$(basename "$program"): $(echo $dlls)"
done
exit "$status"
