#!/usr/bin/env python3
"""Writes zip archives of the sample image, as players hold it, and broken ones:

  make_image_zips.py IMAGE FOLDER

IMAGE is the headered sample image. Python's zipfile writes the archives; the
encrypted and damaged ones are well-formed archives with a few bytes changed.
"""
import io
import os
import struct
import sys
import zipfile

image_path, folder = sys.argv[1], sys.argv[2]
os.makedirs(folder, exist_ok=True)
headered = open(image_path, "rb").read()
cartridge = headered[512:]
wrong = bytearray(cartridge)
wrong[len(wrong) // 2] ^= 0x55
readme = "Lisez-moi : la rom est dans l'archive.\r\n".encode() * 20


def archive(members, force_zip64=False, unseekable=False):
    """members: (name, bytes, compression)."""
    out = io.BytesIO()
    target = out
    if unseekable:
        class Unseekable(io.RawIOBase):  # zipfile then writes data descriptors
            def writable(self):
                return True

            def write(self, data):
                return out.write(data)
        target = Unseekable()
    with zipfile.ZipFile(target, "w") as z:
        for name, data, compression in members:
            info = zipfile.ZipInfo(name, date_time=(2000, 3, 31, 0, 0, 0))
            info.compress_type = compression
            with z.open(info, "w", force_zip64=force_zip64) as member:
                member.write(data)
    return bytearray(out.getvalue())


def save(name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes(data))


def set_flag_bit(data, bit):
    """Sets a general purpose flag bit in every local and central header."""
    for signature, flags_at in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        at = data.find(signature)
        while at >= 0:
            flags = struct.unpack_from("<H", data, at + flags_at)[0]
            struct.pack_into("<H", data, at + flags_at, flags | (1 << bit))
            at = data.find(signature, at + 4)
    return data


STORED, DEFLATED, BZIP2 = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED, zipfile.ZIP_BZIP2
save("stored.zip", archive([("Korvath (Japan).sfc", cartridge, STORED)]))
save("deflated.zip", archive([("lisezmoi.txt", readme, DEFLATED),
                              ("Korvath (Japan).smc", headered, DEFLATED)], unseekable=True))
save("several.zip", archive([("a mauvais dump.sfc", bytes(wrong), DEFLATED),
                             ("b bon dump.sfc", cartridge, DEFLATED)]))
save("encrypted.zip", set_flag_bit(archive([("Korvath.sfc", cartridge, DEFLATED)]), 0))
save("bzip2.zip", archive([("Korvath.sfc", cartridge, BZIP2)]))
save("zip64.zip", archive([("Korvath.sfc", cartridge, DEFLATED)], force_zip64=True))
damaged = archive([("Korvath.sfc", cartridge, DEFLATED)])
damaged[len(damaged) // 2] ^= 0xFF  # inside the deflated data: a bad CRC or a bad stream
save("damaged.zip", damaged)
save("readme-only.zip", archive([("lisezmoi.txt", readme, DEFLATED)]))
# Archives that cannot be read at all: cut short (no end record), and in ZIP64 form throughout
# (zipfile's threshold lowered so that it writes a ZIP64 end record).
save("truncated.zip", archive([("Korvath.sfc", cartridge, DEFLATED)])[:-40])
zipfile.ZIP64_LIMIT = 1000
save("zip64-archive.zip", archive([("Korvath.sfc", cartridge, DEFLATED)], force_zip64=True))
