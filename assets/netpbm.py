"""Reading and writing the plain binary Netpbm rasters (P5 grey, P6 colour)
that pass between the drawing scripts, ImageMagick and cjpeg."""


def read(data):
    """Returns (magic, width, height, samples) of a P5 or P6 image."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic not in (b"P5", b"P6") or maxval != 255:
        raise ValueError("expected an 8-bit P5 or P6 image")
    channels = 1 if magic == b"P5" else 3
    samples = data[pos + 1:pos + 1 + width * height * channels]
    return magic.decode(), width, height, samples


def write_grey(path, width, height, rows):
    """rows: height lists of width values 0..255."""
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (width, height))
        for row in rows:
            f.write(bytes(row))


def write_colour(path, width, height, rows):
    """rows: height lists of width (r, g, b) tuples."""
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        for row in rows:
            f.write(bytes(v for rgb in row for v in rgb))
