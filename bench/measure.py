#!/usr/bin/env python3
"""Times whole-process runs and reads their peak memory.

  measure.py time [--runs N] [--prepare 'CMD ARGS'] -- CMD ARGS   median wall seconds
  measure.py rss -- CMD ARGS                                     peak RSS in KiB

The prepare command runs before every timed run and is not timed (for example
to restore a file that the measured command changes in place). Commands are
split like a shell would split them but never run through a shell. Runs are
started with posix_spawn and their output goes to /dev/null, so that the
harness adds as little as possible to what it measures.
"""
import os
import shlex
import shutil
import statistics
import sys
import tempfile
import time


def spawn(argv):
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    return os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)


def peak_rss_kib(argv):
    # GNU time forks from a small process; a child of this Python process would
    # carry the interpreter's memory in its high-water mark.
    with tempfile.NamedTemporaryFile("r") as report:
        _, status, _ = os.wait4(spawn(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv), 0)
        if status != 0:
            sys.exit(f"measure.py: {' '.join(argv)} failed with status {status}")
        return int(report.read().split()[-1])


def run(argv):
    start = time.perf_counter()
    _, status, _ = os.wait4(spawn(argv), 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"measure.py: {' '.join(argv)} failed with status {status}")
    return elapsed


def parse(args):
    options = {"--runs": "21", "--prepare": ""}
    while args and args[0] != "--":
        options[args[0]] = args[1]
        args = args[2:]
    command = args[1:]
    command[0] = shutil.which(command[0]) or command[0]
    prepare = shlex.split(options["--prepare"])
    if prepare:
        prepare[0] = shutil.which(prepare[0]) or prepare[0]
    return int(options["--runs"]), prepare, command


def main():
    what = sys.argv[1]
    runs, prepare, command = parse(sys.argv[2:])
    if what == "rss":
        print(peak_rss_kib(command))
        return
    samples = []
    for _ in range(runs):
        if prepare:
            run(prepare)
        samples.append(run(command))
    print(f"{statistics.median(samples):.6f}")


if __name__ == "__main__":
    main()
