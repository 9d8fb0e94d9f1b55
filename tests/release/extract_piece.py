"""Takes a piece out of a distribution file as the front end does, by the numbers
of the layout record that the assembler filled in; out of the page zozez.html,
from the block of pieces that it carries in base64.
    extract_piece.py DISTRIBUTION_FILE|PAGE tool|patch|line OUTPUT"""
import base64
import re
import struct
import sys

MARKER = b"ZOZEZ-LAYOUT-v3\0"
TOOL_BASE, TOOL_LENGTH, PATCH_BASE, PATCH_LENGTH = 1, 2, 4, 5
# The release line's place follows the six numbers and the 576 bytes of what is known of the image.
LINE_PLACE = 16 + 6 * 8 + 576

path, piece, output = sys.argv[1:4]
data = open(path, "rb").read()
if data.startswith(b"<!DOCTYPE html>"):
    blocks = re.findall(rb'<script type="application/octet-stream" id="program-pieces">([^<]*)<', data)
    if len(blocks) != 1:
        sys.exit(f"{path}: no single block of pieces")
    data = base64.b64decode(blocks[0], validate=True)
at = data.find(MARKER)
if at < 0 or data.find(MARKER, at + 1) >= 0:
    sys.exit(f"{path}: no single layout record")
values = struct.unpack_from("<6d", data, at + len(MARKER))
if piece == "tool":
    base, length = values[TOOL_BASE], values[TOOL_LENGTH]
elif piece == "patch":
    base, length = values[PATCH_BASE], values[PATCH_LENGTH]
else:
    base, length = struct.unpack_from("<2Q", data, at + LINE_PLACE)
if base + length > len(data):
    sys.exit(f"{path}: the {piece} piece runs past the end of the file")
open(output, "wb").write(data[int(base):int(base + length)])
