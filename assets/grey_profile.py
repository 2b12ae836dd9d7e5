#!/usr/bin/env python3
"""Writes a small ICC version 2 display ('mntr') profile for grey data:
D50 white point and a single gamma 2.2 tone curve (kTRC), with the
description and copyright tags that version 2 asks for.

usage: grey_profile.py OUT.icc"""
import struct
import sys

DESCRIPTION = b"Grey, gamma 2.2"
COPYRIGHT = b"No copyright, use freely"
D50 = (0.9642, 1.0, 0.8249)


def s15fixed16(value):
    return struct.pack(">i", round(value * 65536))


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def text_description(ascii_text):
    # textDescriptionType: ASCII part, then empty Unicode and ScriptCode parts.
    body = ascii_text + b"\0"
    return (b"desc" + b"\0" * 4 + struct.pack(">I", len(body)) + body
            + struct.pack(">II", 0, 0) + struct.pack(">HB", 0, 0) + b"\0" * 67)


def text(ascii_text):
    return b"text" + b"\0" * 4 + ascii_text + b"\0"


def xyz(values):
    return b"XYZ " + b"\0" * 4 + b"".join(s15fixed16(v) for v in values)


def gamma_curve(gamma):
    # One entry: a pure power law, as u8Fixed8Number.
    return b"curv" + b"\0" * 4 + struct.pack(">IH", 1, round(gamma * 256))


def profile():
    tags = [
        (b"desc", text_description(DESCRIPTION)),
        (b"cprt", text(COPYRIGHT)),
        (b"wtpt", xyz(D50)),
        (b"kTRC", gamma_curve(2.2)),
    ]
    offset = 128 + 4 + 12 * len(tags)
    table = struct.pack(">I", len(tags))
    data = b""
    for signature, body in tags:
        table += signature + struct.pack(">II", offset + len(data), len(body))
        data += pad4(body)
    size = offset + len(data)
    header = (struct.pack(">I", size) + b"\0" * 4          # size, preferred CMM
              + struct.pack(">I", 0x02100000)              # version 2.1
              + b"mntr" + b"GRAY" + b"XYZ "                # class, data space, PCS
              + struct.pack(">6H", 2026, 1, 1, 0, 0, 0)    # creation date
              + b"acsp" + b"\0" * 4                        # signature, platform
              + struct.pack(">I", 0) + b"\0" * 8           # flags, maker, model
              + b"\0" * 8 + struct.pack(">I", 0)           # attributes, intent
              + b"".join(s15fixed16(v) for v in D50)       # PCS illuminant
              + b"\0" * 4 + b"\0" * 44)                    # creator, reserved
    assert len(header) == 128
    return header + table + data


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(profile())
