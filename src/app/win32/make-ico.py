#!/usr/bin/env python3
"""Makes shotdater.ico, the Windows program's icon, from the 32 x 32 PNG of the Linux program.

Windows wants the icon group MAINICON as one 32 x 32 image of 24 bits per pixel with a
transparency mask. The PNG's partly transparent edge pixels are laid over the light grey of a
window's face; those more than half transparent become transparent. Standard library only.
"""

import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent / "qt" / "icons" / "shotdater.png"
TARGET = HERE / "shotdater.ico"
BACKGROUND = (240, 240, 240)


def read_rgba(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"{path}: expected 8-bit RGBA without interlacing")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 0xFF
        rows.append(line)
        prev = line
    return width, height, rows


def ico(width, height, rows):
    colour, mask = bytearray(), bytearray()
    mask_stride = ((width + 31) // 32) * 4
    for line in reversed(rows):  # bottom-up, as in a BMP
        bits = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = line[x * 4:x * 4 + 4]
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
                colour += bytes(3)
                continue
            mix = [(v * a + bg * (255 - a)) // 255 for v, bg in zip((r, g, b), BACKGROUND)]
            colour += bytes((mix[2], mix[1], mix[0]))
        colour += bytes((-len(colour)) % 4)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    TARGET.write_bytes(ico(*read_rgba(SOURCE)))
    print(f"wrote {TARGET}")
