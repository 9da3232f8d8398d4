"""Minimal PNG writer: 8-bit RGB or RGBA, no filtering, fixed zlib level so files are reproducible."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _sub(row, bpp):
    return bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(len(row)))


def _up(row, prev):
    return bytes((row[i] - prev[i]) & 0xFF for i in range(len(row)))


def _paeth(row, prev, bpp):
    out = bytearray(len(row))
    for i in range(len(row)):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
        out[i] = (row[i] - pred) & 0xFF
    return bytes(out)


def encode(width, height, channels, pixels):
    """pixels: bytes of rows top to bottom, channels 3 or 4 per pixel."""
    colour_type = {3: 2, 4: 6}[channels]
    stride = width * channels
    raw = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        best = None
        # the usual heuristic: the filter whose bytes, taken as signed, sum smallest
        for kind, data in ((1, _sub(row, channels)), (2, _up(row, prev)), (4, _paeth(row, prev, channels))):
            score = sum(b if b < 128 else 256 - b for b in data)
            if best is None or score < best[0]:
                best = (score, kind, data)
        raw.append(best[1])
        raw += best[2]
        prev = row
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            _chunk(b"IEND", b""))
