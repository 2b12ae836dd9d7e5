#!/usr/bin/env python3
"""Puts a minimal Exif block (APP1) into a JPEG stream right after its JFIF
APP0 segment: IFD0 with orientation and resolution, and an Exif sub-IFD
with the Exif version, sRGB colour space and the pixel size.

usage: insert_exif.py IN.jpg OUT.jpg"""
import struct
import sys

SHORT, LONG, RATIONAL, UNDEFINED = 3, 4, 5, 7
TYPE_SIZE = {SHORT: 2, LONG: 4, RATIONAL: 8, UNDEFINED: 1}


def ifd(entries, start, next_ifd=0):
    """Little-endian IFD placed at TIFF offset `start`; entries are
    (tag, type, count, value bytes), sorted by tag.  Values longer than four
    bytes follow the IFD."""
    entries = sorted(entries)
    extra_at = start + 2 + 12 * len(entries) + 4
    body = struct.pack("<H", len(entries))
    extra = b""
    for tag, kind, count, value in entries:
        assert len(value) == TYPE_SIZE[kind] * count
        if len(value) <= 4:
            field = value + b"\0" * (4 - len(value))
        else:
            field = struct.pack("<I", extra_at + len(extra))
            extra += value
        body += struct.pack("<HHI", tag, kind, count) + field
    return body + struct.pack("<I", next_ifd) + extra


def tiff(width, height):
    def entries0(exif_at):
        return [
            (0x0112, SHORT, 1, struct.pack("<H", 1)),           # orientation: top-left
            (0x011A, RATIONAL, 1, struct.pack("<II", 96, 1)),   # XResolution
            (0x011B, RATIONAL, 1, struct.pack("<II", 96, 1)),   # YResolution
            (0x0128, SHORT, 1, struct.pack("<H", 2)),           # unit: inch
            (0x8769, LONG, 1, struct.pack("<I", exif_at)),      # Exif IFD
        ]
    size0 = len(ifd(entries0(0), 8))
    exif_at = 8 + size0
    exif_entries = [
        (0x9000, UNDEFINED, 4, b"0230"),                        # Exif version
        (0xA001, SHORT, 1, struct.pack("<H", 1)),               # colour space: sRGB
        (0xA002, LONG, 1, struct.pack("<I", width)),            # pixel x dimension
        (0xA003, LONG, 1, struct.pack("<I", height)),           # pixel y dimension
    ]
    return (b"II*\0" + struct.pack("<I", 8) + ifd(entries0(exif_at), 8)
            + ifd(exif_entries, exif_at))


def frame_size(jpeg):
    """Width and height from the first SOFn segment."""
    pos = 2
    while pos + 4 <= len(jpeg):
        marker = jpeg[pos + 1]
        length = struct.unpack(">H", jpeg[pos + 2:pos + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", jpeg[pos + 5:pos + 9])
            return width, height
        pos += 2 + length
    raise ValueError("no frame header")


def insert(jpeg):
    if jpeg[:4] != b"\xff\xd8\xff\xe0" or jpeg[6:11] != b"JFIF\0":
        raise ValueError("expected a JFIF stream")
    app0_end = 4 + struct.unpack(">H", jpeg[4:6])[0]
    payload = b"Exif\0\0" + tiff(*frame_size(jpeg))
    app1 = b"\xff\xe1" + struct.pack(">H", 2 + len(payload)) + payload
    return jpeg[:app0_end] + app1 + jpeg[app0_end:]


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        stream = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(insert(stream))
