#!/usr/bin/env python3
"""Times "Patcher" as a player meets it: the installer in a pseudo-terminal of
80 x 25, from Enter on the menu to the success line on the screen.

  installer_pty.py PROGRAM FOLDER RUNS [ARGUMENT...]

Starts PROGRAM in FOLDER (with the ARGUMENTs: the image given, if any, or the
installer and its image when PROGRAM runs it, as tools/wine_run.sh) RUNS times,
removing zozez.smc before each run, and prints the median seconds. Fails when
the success line does not come.
"""
import fcntl
import os
import select
import statistics
import struct
import sys
import termios
import time

SUCCESS = "Patch appliqué avec succès !".encode()
MENU = b"Quitter"


def read_until(fd, wanted, seen, timeout=120):
    end = time.monotonic() + timeout
    while wanted not in seen:
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            sys.exit(f"installer_pty.py: no {wanted!r} on the screen:\n{seen[-2000:]!r}")
        try:
            seen += os.read(fd, 65536)
        except OSError:
            sys.exit(f"installer_pty.py: the program ended before {wanted!r}")
    return seen


def settle(fd, quiet=0.3):
    """Reads until the screen has been quiet for a while: Wine's console shows the menu before
    the program takes keys."""
    while select.select([fd], [], [], quiet)[0]:
        try:
            if not os.read(fd, 65536):
                return
        except OSError:
            return


def one_run(argv, folder):
    pid, fd = os.forkpty()
    if pid == 0:
        # The terminal's size is set before the program starts, which reads it first thing.
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(folder)
        env = {k: v for k, v in os.environ.items() if k != "COMSPEC"}
        env["TERM"] = "xterm"
        os.execve(argv[0], argv, env)
    read_until(fd, MENU, b"")
    settle(fd)
    start = time.monotonic()
    os.write(fd, b"\r")
    seen = read_until(fd, SUCCESS, b"")
    seconds = time.monotonic() - start
    # Keys typed while the action works are dropped: wait for the menu drawn over it.
    read_until(fd, MENU, seen[seen.index(SUCCESS):])
    os.write(fd, b"\x1b[A")  # up from "Patcher" to "Quitter"
    time.sleep(0.05)
    os.write(fd, b"\r")
    # The program writes its last screens: read them, or it would wait to write them.
    while True:
        try:
            if not os.read(fd, 65536):
                break
        except OSError:
            break
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    if status != 0:
        sys.exit(f"installer_pty.py: the program ended with status {status}")
    return seconds


def main():
    program, folder, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    argv = [program] + sys.argv[4:]
    times = []
    for _ in range(runs):
        result = os.path.join(folder, "zozez.smc")
        if os.path.exists(result):
            os.remove(result)
        times.append(one_run(argv, folder))
    print(f"{statistics.median(times):.6f}")


main()
