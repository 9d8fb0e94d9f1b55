#!/usr/bin/env python3
"""Writes the zip archives that the zip reader's tests read, and the bytes of
their members, into a folder:

  make_zip_fixtures.py FOLDER SMALL_LENGTH

Most archives hold a small image of SMALL_LENGTH bytes (image.bin), or its
"headered" variant of SMALL_LENGTH + 512 bytes; big.zip holds a real-sized
image of 2,097,152 bytes (big.bin). Python's zipfile writes the well-formed
archives; the damaged ones are those with a few bytes changed, and the
hostile directories are put together record by record.
"""
import io
import os
import random
import struct
import sys
import zipfile

folder, small = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
rng = random.Random(1994)


def rom_like(length):
    """Bytes that compress somewhat, as a cartridge image does: runs and noise."""
    out = bytearray()
    while len(out) < length:
        n = rng.randrange(16, 600)
        out += rng.randbytes(n) if rng.random() < 0.5 else bytes([rng.randrange(256)]) * n
    return bytes(out[:length])


image = rom_like(small)
headered = rom_like(512) + image
decoy = rom_like(small)
big = rom_like(2_097_152)
readme = b"Lisez-moi : la traduction se trouve dans le dossier.\r\n" * 40


def save(name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def archive(members, comment=b"", stream=None, **options):
    """members: (name, bytes, compression) or (name, bytes, compression, open options)."""
    out = stream or io.BytesIO()
    with zipfile.ZipFile(out, "w", **options) as z:
        for name, data, compression, *extra in members:
            info = zipfile.ZipInfo(name, date_time=(1994, 12, 2, 0, 0, 0))
            info.compress_type = compression
            with z.open(info, "w", **(extra[0] if extra else {})) as member:
                member.write(data)
        z.comment = comment
    return (stream.inner if stream else out).getvalue()


class Unseekable(io.RawIOBase):
    """A stream that cannot seek back: zipfile then follows each member with a data descriptor."""
    def __init__(self):
        self.inner = io.BytesIO()
    def writable(self):
        return True
    def write(self, data):
        return self.inner.write(data)


STORED, DEFLATED, BZIP2 = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED, zipfile.ZIP_BZIP2


def find_header(data, signature, name_length_at, size, name):
    """The offset of the header with this signature that names the member."""
    at = 0
    while True:
        at = data.index(signature, at)
        length = struct.unpack_from("<H", data, at + name_length_at)[0]
        if data[at + size:at + size + length] == name.encode():
            return at
        at += 4


def find_local(data, name):
    return find_header(data, b"PK\3\4", 26, 30, name)


def find_central(data, name):
    return find_header(data, b"PK\1\2", 28, 46, name)


def edit(data, name, field, value):
    """Sets a field of a member's local and central headers: crc, compressed, size or flags."""
    data = bytearray(data)
    local = {"flags": (6, "<H"), "crc": (14, "<I"), "compressed": (18, "<I"), "size": (22, "<I")}
    central = {"flags": (8, "<H"), "crc": (16, "<I"), "compressed": (20, "<I"), "size": (24, "<I")}
    for table, at in ((local, find_local(data, name)), (central, find_central(data, name))):
        offset, form = table[field]
        old = struct.unpack_from(form, data, at + offset)[0]
        struct.pack_into(form, data, at + offset, value(old) if callable(value) else value)
    return bytes(data)


def data_offset(data, name):
    at = find_local(data, name)
    name_length, extra_length = struct.unpack_from("<HH", data, at + 26)
    return at + 30 + name_length + extra_length


def end_record(data):
    return data.rindex(b"PK\5\6")


def edit_end(data, offset, form, value):
    data = bytearray(data)
    struct.pack_into(form, data, end_record(data) + offset, value)
    return bytes(data)


def craft(entries, directory_extra=b""):
    """An archive put together record by record, of stored members. Each entry is
    (name, data, central overrides), the overrides naming central fields:
    offset, size, compressed, extra."""
    body, central = bytearray(), bytearray()
    for name, data, override in entries:
        crc = zipfile.crc32(data)
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 0, 0, 0, crc, len(data), len(data),
                            len(name), 0) + name + data
        extra = override.get("extra", b"")
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0, crc,
                               override.get("compressed", len(data)), override.get("size", len(data)),
                               len(name), len(extra), 0, 0, 0, 0,
                               override.get("offset", offset)) + name + extra
    return bytes(body + central + directory_extra) + struct.pack(
        "<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body), 0)


# Archives that give the image.
save("image.bin", image)
save("headered.bin", headered)
save("decoy.bin", decoy)
save("big.bin", big)
save("stored.zip", archive([("LISEZMOI.txt", readme, DEFLATED), ("Korvath (J).sfc", image, STORED)]))
save("deflated.zip", archive([("korvath.smc", headered, DEFLATED), ("LISEZMOI.txt", readme, DEFLATED)]))
save("descriptor.zip", archive([("korvath.sfc", image, DEFLATED)], stream=Unseekable()))
save("several.zip", archive([("decoy.sfc", decoy, DEFLATED), ("notes.txt", readme, STORED),
                             ("roms/korvath.sfc", image, DEFLATED), ("other.smc", headered, STORED)]))
save("big.zip", archive([("Korvath (Japan).sfc", big, DEFLATED)]))
# A comment that holds an end record's signature: the real one is found from the end.
save("comment.zip", archive([("korvath.sfc", image, DEFLATED)],
                            comment=b"PK\5\6" + b"\0" * 18 + b"faux"))
# Other members may be anything: encrypted, in bzip2, in ZIP64 form.
with_others = archive([("LISEZMOI.txt", readme, DEFLATED), ("notes.txt", readme, BZIP2),
                       ("korvath.sfc", image, DEFLATED)])
save("others_unreadable.zip", edit(with_others, "LISEZMOI.txt", "flags", lambda f: f | 1))

# Members that cannot give the image.
save("encrypted.zip", edit(archive([("korvath.sfc", image, DEFLATED)]), "korvath.sfc", "flags",
                           lambda f: f | 1))
save("bzip2.zip", archive([("korvath.sfc", image, BZIP2)]))
save("zip64_local.zip", archive([("korvath.sfc", image, DEFLATED, {"force_zip64": True})]))
# zipfile's ZIP64 threshold, lowered: above it the image's size, below it the directory's offset.
zipfile.ZIP64_LIMIT = small - 1
save("zip64_central.zip", archive([("LISEZMOI.txt", readme, DEFLATED),
                                   ("korvath.sfc", image, DEFLATED, {"force_zip64": True})]))
zipfile.ZIP64_LIMIT = (1 << 31) - 1
good = archive([("korvath.sfc", image, DEFLATED)])
at = find_local(good, "korvath.sfc")
save("bad_local_header.zip", good[:at] + b"PK\3\5" + good[at + 4:])
at = data_offset(good, "korvath.sfc")
save("corrupt_deflate.zip", good[:at] + b"\x07" + good[at + 1:])  # final block of reserved type 3
save("truncated_deflate.zip", edit(good, "korvath.sfc", "compressed", lambda n: n - 100))
save("wrong_crc.zip", edit(good, "korvath.sfc", "crc", lambda c: c ^ 1))
save("size_longer.zip", edit(archive([("korvath.sfc", image + b"MORE" * 250, DEFLATED)]),
                             "korvath.sfc", "size", small))
save("size_shorter.zip", edit(archive([("korvath.sfc", image[:-1000], DEFLATED)]),
                              "korvath.sfc", "size", small))
save("stored_size_lie.zip", edit(archive([("korvath.sfc", image + b"MORE", STORED)]),
                                 "korvath.sfc", "size", small))

# Archives that cannot be read at all.
zipfile.ZIP64_LIMIT = 1000  # the directory's offset above the threshold too: a ZIP64 end record
save("zip64_archive.zip", archive([("korvath.sfc", image, DEFLATED, {"force_zip64": True})]))
zipfile.ZIP64_LIMIT = (1 << 31) - 1
save("truncated.zip", good[:-40])
save("directory_size_wrong.zip", edit_end(good, 12, "<I", struct.unpack_from("<I", good, end_record(good) + 12)[0] + 1))
save("absurd_count.zip", edit_end(edit_end(good, 8, "<H", 65000), 10, "<H", 65000))
save("overlapping.zip", craft([(b"a.sfc", image, {}), (b"b.sfc", image, {"offset": 0})]))
save("out_of_bounds.zip", craft([(b"a.sfc", image, {"offset": len(image) * 4})]))
save("name_past_directory.zip", (lambda d: d[:find_central(d, "korvath.sfc") + 28] + b"\xff\xff"
                                 + d[find_central(d, "korvath.sfc") + 30:])(good))
save("not_a_zip.zip", rom_like(5000))
save("empty.zip", b"")
