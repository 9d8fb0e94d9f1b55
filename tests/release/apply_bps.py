"""Applies a BPS patch as its public description defines it, apart from the project's own
decoder, checking the source's, target's and patch's CRC-32s.
    apply_bps.py PATCH SOURCE OUTPUT     exit status 1 with a line when a check fails"""
import sys
import zlib

patch, source = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
at = 4


def number():
    global at
    value, shift = 0, 1
    while True:
        byte = patch[at]
        at += 1
        value += (byte & 0x7F) * shift
        if byte & 0x80:
            return value
        shift <<= 7
        value += shift


def crc(offset):
    return int.from_bytes(patch[offset:offset + 4], "little")


if patch[:4] != b"BPS1" or zlib.crc32(patch[:-4]) != crc(len(patch) - 4):
    sys.exit("not a whole BPS patch")
source_size, target_size, metadata_size = number(), number(), number()
at += metadata_size
if len(source) != source_size or zlib.crc32(source) != crc(len(patch) - 12):
    sys.exit("not the source the patch was made from")
target = bytearray()
source_from = target_from = 0
while at < len(patch) - 12:
    command = number()
    action, length = command & 3, (command >> 2) + 1
    if action == 0:
        target += source[len(target):len(target) + length]
    elif action == 1:
        target += patch[at:at + length]
        at += length
    else:
        data = number()
        distance = -(data >> 1) if data & 1 else data >> 1
        if action == 2:
            source_from += distance
            target += source[source_from:source_from + length]
            source_from += length
        else:
            target_from += distance
            for _ in range(length):
                target.append(target[target_from])
                target_from += 1
if len(target) != target_size or zlib.crc32(target) != crc(len(patch) - 8):
    sys.exit("the target is not the one the patch announces")
open(sys.argv[3], "wb").write(target)
