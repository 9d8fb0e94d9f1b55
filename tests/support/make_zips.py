#!/usr/bin/env python3
"""Writes the zip archives that the tests and benchmarks read:

  make_zips.py reader FOLDER SMALL_LENGTH
      the zip reader's archives, and the bytes of their members, into FOLDER. Most hold a small
      image of SMALL_LENGTH bytes (image.bin), or its "headered" variant of SMALL_LENGTH + 512
      bytes; big.zip holds a real-sized image of 2,097,152 bytes (big.bin).
  make_zips.py images IMAGE FOLDER
      the headered sample image IMAGE in archives as players hold it, and broken ones, into
      FOLDER, with many.zip, an archive of 3,000 members as `many` writes it.
  make_zips.py many IMAGE ARCHIVE COUNT
      one archive of COUNT members: COUNT - 1 decoys that declare an image's length (headered and
      headerless by turns) and hold a few deflated bytes, then the cartridge data of the headered
      IMAGE. Written as it goes: only the central directory is held.

Python's zipfile writes the well-formed archives; the damaged ones are those with a few bytes
changed, and the hostile directories are put together record by record.
"""
import io
import os
import random
import struct
import sys
import zipfile
import zlib

STORED, DEFLATED, BZIP2 = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED, zipfile.ZIP_BZIP2
DATE = (1994, 12, 2, 0, 0, 0)
HEADER_LENGTH = 512


def save(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes(data))


class Unseekable(io.RawIOBase):
    """A stream that cannot seek back: zipfile then follows each member with a data descriptor."""
    def __init__(self):
        self.inner = io.BytesIO()

    def writable(self):
        return True

    def write(self, data):
        return self.inner.write(data)


def archive(members, comment=b"", unseekable=False):
    """members: (name, bytes, compression) or (name, bytes, compression, open options)."""
    stream = Unseekable() if unseekable else io.BytesIO()
    with zipfile.ZipFile(stream, "w") as z:
        for name, data, compression, *extra in members:
            info = zipfile.ZipInfo(name, date_time=DATE)
            info.compress_type = compression
            with z.open(info, "w", **(extra[0] if extra else {})) as member:
                member.write(data)
        z.comment = comment
    return (stream.inner if unseekable else stream).getvalue()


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


def encrypted(data, name):
    """The member marked as encrypted (general purpose flag bit 0)."""
    return edit(data, name, "flags", lambda flags: flags | 1)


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


def local_header(name, crc, compressed, size, method):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, 0, 0, crc, compressed, size,
                       len(name), 0) + name


def central_header(name, crc, compressed, size, method, offset, extra=b""):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, 0, 0, crc, compressed,
                       size, len(name), len(extra), 0, 0, 0, 0, offset) + name + extra


def end_of_directory(entries, directory_size, directory_offset):
    return struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, entries, entries, directory_size,
                       directory_offset, 0)


def craft(entries, directory_extra=b""):
    """An archive put together record by record, of stored members. Each entry is
    (name, data, central overrides), the overrides naming central fields:
    offset, size, compressed, extra."""
    body, central = bytearray(), bytearray()
    for name, data, override in entries:
        crc = zipfile.crc32(data)
        offset = len(body)
        body += local_header(name, crc, len(data), len(data), 0) + data
        central += central_header(name, crc, override.get("compressed", len(data)),
                                  override.get("size", len(data)), 0,
                                  override.get("offset", offset), override.get("extra", b""))
    return bytes(body + central + directory_extra) + end_of_directory(len(entries), len(central),
                                                                      len(body))


def raw_deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def reader_archives(folder, small):
    """The zip reader's archives."""
    rng = random.Random(1994)

    def rom_like(length):
        """Bytes that compress somewhat, as a cartridge image does: runs and noise."""
        out = bytearray()
        while len(out) < length:
            n = rng.randrange(16, 600)
            out += rng.randbytes(n) if rng.random() < 0.5 else bytes([rng.randrange(256)]) * n
        return bytes(out[:length])

    image = rom_like(small)
    headered = rom_like(HEADER_LENGTH) + image
    decoy = rom_like(small)
    big = rom_like(2_097_152)
    readme = b"Lisez-moi : la traduction se trouve dans le dossier.\r\n" * 40

    # Archives that give the image.
    save(folder, "image.bin", image)
    save(folder, "headered.bin", headered)
    save(folder, "decoy.bin", decoy)
    save(folder, "big.bin", big)
    save(folder, "stored.zip", archive([("LISEZMOI.txt", readme, DEFLATED),
                                        ("Korvath (J).sfc", image, STORED)]))
    save(folder, "deflated.zip", archive([("korvath.smc", headered, DEFLATED),
                                          ("LISEZMOI.txt", readme, DEFLATED)]))
    save(folder, "descriptor.zip", archive([("korvath.sfc", image, DEFLATED)], unseekable=True))
    save(folder, "several.zip", archive([("decoy.sfc", decoy, DEFLATED),
                                         ("notes.txt", readme, STORED),
                                         ("roms/korvath.sfc", image, DEFLATED),
                                         ("other.smc", headered, STORED)]))
    save(folder, "big.zip", archive([("Korvath (Japan).sfc", big, DEFLATED)]))
    # A comment that holds an end record's signature: the real one is found from the end.
    save(folder, "comment.zip", archive([("korvath.sfc", image, DEFLATED)],
                                        comment=b"PK\5\6" + b"\0" * 18 + b"faux"))
    # Other members may be anything: encrypted, in bzip2, in ZIP64 form.
    with_others = archive([("LISEZMOI.txt", readme, DEFLATED), ("notes.txt", readme, BZIP2),
                           ("korvath.sfc", image, DEFLATED)])
    save(folder, "others_unreadable.zip", encrypted(with_others, "LISEZMOI.txt"))

    # Members that cannot give the image.
    save(folder, "encrypted.zip", encrypted(archive([("korvath.sfc", image, DEFLATED)]),
                                            "korvath.sfc"))
    save(folder, "bzip2.zip", archive([("korvath.sfc", image, BZIP2)]))
    save(folder, "zip64_local.zip",
         archive([("korvath.sfc", image, DEFLATED, {"force_zip64": True})]))
    # zipfile's ZIP64 threshold, lowered: above it the image's size, below it the directory's
    # offset.
    zipfile.ZIP64_LIMIT = small - 1
    save(folder, "zip64_central.zip",
         archive([("LISEZMOI.txt", readme, DEFLATED),
                  ("korvath.sfc", image, DEFLATED, {"force_zip64": True})]))
    zipfile.ZIP64_LIMIT = (1 << 31) - 1
    good = archive([("korvath.sfc", image, DEFLATED)])
    at = find_local(good, "korvath.sfc")
    save(folder, "bad_local_header.zip", good[:at] + b"PK\3\5" + good[at + 4:])
    at = data_offset(good, "korvath.sfc")
    # A final block of reserved type 3.
    save(folder, "corrupt_deflate.zip", good[:at] + b"\x07" + good[at + 1:])
    save(folder, "truncated_deflate.zip", edit(good, "korvath.sfc", "compressed", lambda n: n - 100))
    save(folder, "wrong_crc.zip", edit(good, "korvath.sfc", "crc", lambda c: c ^ 1))
    save(folder, "size_longer.zip",
         edit(archive([("korvath.sfc", image + b"MORE" * 250, DEFLATED)]), "korvath.sfc", "size",
              small))
    save(folder, "size_shorter.zip",
         edit(archive([("korvath.sfc", image[:-1000], DEFLATED)]), "korvath.sfc", "size", small))
    # A few deflated bytes that declare an image's length: deflate cannot give that many.
    save(folder, "size_beyond_deflate.zip",
         edit(archive([("korvath.sfc", bytes(1000), DEFLATED)]), "korvath.sfc", "size", small))
    save(folder, "stored_size_lie.zip",
         edit(archive([("korvath.sfc", image + b"MORE", STORED)]), "korvath.sfc", "size", small))

    # Archives that cannot be read at all.
    zipfile.ZIP64_LIMIT = 1000  # the directory's offset above the threshold too: a ZIP64 end record
    save(folder, "zip64_archive.zip",
         archive([("korvath.sfc", image, DEFLATED, {"force_zip64": True})]))
    zipfile.ZIP64_LIMIT = (1 << 31) - 1
    save(folder, "truncated.zip", good[:-40])
    directory_size = struct.unpack_from("<I", good, end_record(good) + 12)[0]
    save(folder, "directory_size_wrong.zip", edit_end(good, 12, "<I", directory_size + 1))
    save(folder, "absurd_count.zip", edit_end(edit_end(good, 8, "<H", 65000), 10, "<H", 65000))
    save(folder, "overlapping.zip", craft([(b"a.sfc", image, {}), (b"b.sfc", image, {"offset": 0})]))
    save(folder, "out_of_bounds.zip", craft([(b"a.sfc", image, {"offset": len(image) * 4})]))
    central = find_central(good, "korvath.sfc")
    save(folder, "name_past_directory.zip", good[:central + 28] + b"\xff\xff" + good[central + 30:])
    save(folder, "not_a_zip.zip", rom_like(5000))
    save(folder, "empty.zip", b"")


def image_archives(image_path, folder):
    """The sample image in archives as players hold it, and broken ones."""
    headered = open(image_path, "rb").read()
    cartridge = headered[HEADER_LENGTH:]
    wrong = bytearray(cartridge)
    wrong[len(wrong) // 2] ^= 0x55
    readme = "Lisez-moi : la rom est dans l'archive.\r\n".encode() * 20

    save(folder, "stored.zip", archive([("Korvath (Japan).sfc", cartridge, STORED)]))
    save(folder, "deflated.zip", archive([("lisezmoi.txt", readme, DEFLATED),
                                          ("Korvath (Japan).smc", headered, DEFLATED)],
                                         unseekable=True))
    save(folder, "several.zip", archive([("a mauvais dump.sfc", bytes(wrong), DEFLATED),
                                         ("b bon dump.sfc", cartridge, DEFLATED)]))
    save(folder, "encrypted.zip", encrypted(archive([("Korvath.sfc", cartridge, DEFLATED)]),
                                            "Korvath.sfc"))
    save(folder, "bzip2.zip", archive([("Korvath.sfc", cartridge, BZIP2)]))
    save(folder, "zip64.zip",
         archive([("Korvath.sfc", cartridge, DEFLATED, {"force_zip64": True})]))
    damaged = bytearray(archive([("Korvath.sfc", cartridge, DEFLATED)]))
    damaged[len(damaged) // 2] ^= 0xFF  # inside the deflated data: a bad CRC or a bad stream
    save(folder, "damaged.zip", damaged)
    save(folder, "readme-only.zip", archive([("lisezmoi.txt", readme, DEFLATED)]))
    # Archives that cannot be read at all: cut short (no end record), and in ZIP64 form throughout
    # (zipfile's threshold lowered so that it writes a ZIP64 end record).
    save(folder, "truncated.zip", archive([("Korvath.sfc", cartridge, DEFLATED)])[:-40])
    limit, zipfile.ZIP64_LIMIT = zipfile.ZIP64_LIMIT, 1000
    save(folder, "zip64-archive.zip",
         archive([("Korvath.sfc", cartridge, DEFLATED, {"force_zip64": True})]))
    zipfile.ZIP64_LIMIT = limit
    many_members(image_path, os.path.join(folder, "many.zip"), 3000)


def many_members(image_path, archive_path, count):
    """COUNT - 1 decoys of an image's length, then the image's cartridge data, as it goes."""
    headered = open(image_path, "rb").read()
    cartridge = headered[HEADER_LENGTH:]
    lengths = (len(headered), len(cartridge))
    central = bytearray()
    offset = 0
    with open(archive_path, "wb") as out:
        def member(name, data, crc, size):
            nonlocal offset
            out.write(local_header(name, crc, len(data), size, 8) + data)
            central.extend(central_header(name, crc, len(data), size, 8, offset))
            offset += 30 + len(name) + len(data)

        for i in range(count - 1):
            payload = b"leurre %05d " % i * 4
            member(b"leurre %05d.sfc" % i, raw_deflate(payload), zlib.crc32(payload),
                   lengths[i % 2])
        member(b"Korvath (Japan).sfc", raw_deflate(cartridge), zlib.crc32(cartridge),
               len(cartridge))
        out.write(central)
        out.write(end_of_directory(count, len(central), offset))


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "reader":
        os.makedirs(arguments[0], exist_ok=True)
        reader_archives(arguments[0], int(arguments[1]))
    elif command == "images":
        os.makedirs(arguments[1], exist_ok=True)
        image_archives(arguments[0], arguments[1])
    elif command == "many":
        many_members(arguments[0], arguments[1], int(arguments[2]))
    else:
        sys.exit("usage: make_zips.py reader FOLDER SMALL_LENGTH | images IMAGE FOLDER"
                 " | many IMAGE ARCHIVE COUNT")
