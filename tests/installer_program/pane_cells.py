#!/usr/bin/env python3
"""Reads `tmux capture-pane -p -e` from standard input and prints the text and
the colours of the cells FIRST to LAST of ROW (counted from 1), as
"TEXT|FOREGROUND on BACKGROUND" with the colours as the front end numbers them
(0 black, 1 blue, 7 light grey, 15 bright white; "default" for the terminal's
own), or "mixed" when the cells differ.

  pane_cells.py ROW FIRST LAST

tmux writes only the changes of colour, carried from one row to the next, so
the whole capture is decoded from its first row on.
"""
import re
import sys

# ANSI colour n is front end colour ANSI_TO_FRONT_END[n]: the two orders differ in red and blue.
ANSI_TO_FRONT_END = [0, 4, 2, 6, 1, 5, 3, 7]
ESCAPE = re.compile(r"\x1b\[([0-9;:]*)([A-Za-z])|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)")


def apply_sgr(params, state):
    codes = [int(p) if p.isdigit() else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            state.update(fg="default", bg="default", bold=False)
        elif code == 1:
            state["bold"] = True
        elif code == 22:
            state["bold"] = False
        elif 30 <= code <= 37:
            state["fg"] = ANSI_TO_FRONT_END[code - 30]
        elif 90 <= code <= 97:
            state["fg"] = ANSI_TO_FRONT_END[code - 90] + 8
        elif code == 39:
            state["fg"] = "default"
        elif 40 <= code <= 47:
            state["bg"] = ANSI_TO_FRONT_END[code - 40]
        elif 100 <= code <= 107:
            state["bg"] = ANSI_TO_FRONT_END[code - 100] + 8
        elif code == 49:
            state["bg"] = "default"
        elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            n = codes[i + 2]
            colour = (ANSI_TO_FRONT_END[n % 8] + (8 if n >= 8 else 0)) if n < 16 else f"256:{n}"
            state["fg" if code == 38 else "bg"] = colour
            i += 2
        i += 1


def cells_of_rows(lines):
    """Yields, row by row, the list of (character, foreground, background) cells."""
    state = {"fg": "default", "bg": "default", "bold": False}
    for line in lines:
        cells = []
        position = 0
        while position < len(line):
            match = ESCAPE.match(line, position)
            if match:
                if match.group(2) == "m":
                    apply_sgr(match.group(1), state)
                position = match.end()
                continue
            fg = state["fg"]
            if state["bold"] and isinstance(fg, int) and fg < 8:
                fg += 8
            cells.append((line[position], fg, state["bg"]))
            position += 1
        yield cells


def main():
    row, first, last = (int(arg) for arg in sys.argv[1:4])
    lines = sys.stdin.read().split("\n")
    rows = list(cells_of_rows(lines))
    cells = rows[row - 1] if row <= len(rows) else []
    wanted = [cells[c - 1] if c <= len(cells) else (" ", "default", "default")
              for c in range(first, last + 1)]
    text = "".join(cell[0] for cell in wanted)
    colours = {(cell[1], cell[2]) for cell in wanted}
    if len(colours) == 1:
        fg, bg = colours.pop()
        print(f"{text}|{fg} on {bg}")
    else:
        print(f"{text}|mixed")


if __name__ == "__main__":
    main()
