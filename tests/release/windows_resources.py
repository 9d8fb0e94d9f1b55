"""Prints what a Windows program file says of itself in its resources: each string of
its version resource as "version NAME=VALUE", and its manifest as "manifest LINE".
    windows_resources.py PROGRAM.exe"""
import struct
import sys

RT_VERSION, RT_MANIFEST = 16, 24

data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
if data[pe:pe + 4] != b"PE\0\0":
    sys.exit(f"{sys.argv[1]}: not a PE file")
section_count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
optional = pe + 24
# PE32+: the data directories start 112 bytes into the optional header; resources are the third.
resources_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
if resources_rva == 0:
    sys.exit(f"{sys.argv[1]}: no resources")
sections = [struct.unpack_from("<IIII", data, optional + optional_size + 40 * i + 8)
            for i in range(section_count)]


def offset_of(rva):
    for virtual_size, address, raw_size, raw_at in sections:
        if address <= rva < address + max(virtual_size, raw_size):
            return raw_at + rva - address
    sys.exit(f"{sys.argv[1]}: address {rva:#x} outside every section")


base = offset_of(resources_rva)


def entries(directory):
    named, numbered = struct.unpack_from("<HH", data, directory + 12)
    for i in range(named + numbered):
        yield struct.unpack_from("<II", data, directory + 16 + 8 * i)


def leaves(directory):
    for _, target in entries(directory):
        if target & 0x80000000:
            yield from leaves(base + (target & 0x7FFFFFFF))
        else:
            rva, size = struct.unpack_from("<II", data, base + target)
            yield data[offset_of(rva):offset_of(rva) + size]


def version_strings(block, at=0):
    """The NAME=VALUE strings below a version block (wLength, wValueLength, wType, key...)."""
    length, value_length, kind = struct.unpack_from("<HHH", block, at)
    end = at + length
    key_end = at + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    if kind == 1 and value_length:
        value = block[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
        yield f"{key}={value}"
        return
    child = (value_at + (2 * value_length if kind == 1 else value_length) + 3) & ~3
    while child < end:
        yield from version_strings(block, child)
        child = (child + struct.unpack_from("<H", block, child)[0] + 3) & ~3


for type_id, target in entries(base):
    for leaf in leaves(base + (target & 0x7FFFFFFF)):
        if type_id == RT_VERSION:
            for line in version_strings(leaf):
                print("version", line)
        elif type_id == RT_MANIFEST:
            for line in leaf.decode("utf-8").splitlines():
                print("manifest", line.strip())
