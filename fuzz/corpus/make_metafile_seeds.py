#!/usr/bin/env python3
# Writes the small WMF and EMF seed files of the metafile fuzz targets into wmf/ and emf/.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def dib(w, h):
    rows = b''
    stride = (w * 3 + 3) & ~3
    for y in range(h):
        row = b''.join(bytes([(x * 40) % 256, (y * 60) % 256, 200]) for x in range(w))
        rows += row + b'\0' * (stride - len(row))
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 0, 0, 0, 0) + rows


def wrec(fn, words=(), tail=b''):
    p = b''.join(struct.pack('<h' if w < 0 else '<H', w) for w in words) + tail
    if len(p) % 2:
        p += b'\0'
    return struct.pack('<IH', 3 + len(p) // 2, fn) + p


def wmf(records, right, bottom, inch, objects=8):
    body = b''.join(records) + struct.pack('<IH', 3, 0)
    h = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, right, bottom, inch, 0)
    s = 0
    for i in range(10):
        s ^= struct.unpack_from('<H', h, 2 * i)[0]
    h += struct.pack('<H', s)
    return h + struct.pack('<HHHIHIH', 1, 9, 0x300, (18 + len(body)) // 2, objects, 0, 0) + body


def erec(t, values=(), tail=b''):
    body = b''.join(struct.pack('<i' if v < 0 else '<I', v) for v in values) + tail
    body += b'\0' * (-len(body) % 4)
    return struct.pack('<II', t, 8 + len(body)) + body


def emf(records, fr, fb, handles=8):
    body = b''.join(records) + erec(14, (0, 0, 20))
    h = struct.pack('<II4i4i', 1, 88, 0, 0, 100, 100, 0, 0, fr, fb) + b' EMF'
    h += struct.pack('<IIIHHIIIiiii', 0x10000, 88 + len(body), len(records) + 2, handles, 0, 0, 0, 0,
                     960, 960, 254, 254)
    return h + body


font = struct.pack('<hhhhh', -120, 0, 450, 0, 700) + bytes([1, 1, 0, 0, 0, 0, 0, 0]) + b'Arial'.ljust(32, b'\0')
picture = dib(3, 2)
wmf_records = [
    wrec(0x020B, (0, 0)), wrec(0x020C, (1000, 1000)),
    wrec(0x02FA, (1, 15, 0, 0x00FF, 0)), wrec(0x02FC, (2, 0xFF00, 0, 4)), wrec(0x012D, (0,)), wrec(0x012D, (1,)),
    wrec(0x001E), wrec(0x0416, (900, 900, 50, 50)),
    wrec(0x041B, (300, 300, 100, 100)), wrec(0x061C, (40, 40, 600, 600, 350, 350)),
    wrec(0x0418, (900, 900, 700, 700)), wrec(0x081A, (100, 900, 900, 500, 950, 950, 600, 600)),
    wrec(0x0830, (0, 0, 400, 400, 500, 500, 0, 0)),
    wrec(0x0538, (2, 3, 3, 0, 0, 500, 0, 0, 500, 100, 100, 200, 100, 100, 200)),
    wrec(0x0325, (3, 10, 10, 900, 10, 900, 900)),
    wrec(0x0214, (5, 5)), wrec(0x0213, (995, 995)),
    wrec(0x0127, (0xFFFF,)),
    wrec(0x02FB, (), font), wrec(0x012D, (2,)), wrec(0x012E, (24,)), wrec(0x0102, (1,)),
    wrec(0x0521, (4,), b'Text' + struct.pack('<hh', 500, 100)),
    wrec(0x0A32, (600, 100, 3, 4, 0, 0, 100, 100), b'abc\0'),
    wrec(0x0F43, (0x0020, 0x00CC, 0, 2, 3, 0, 0, 200, 300, 700, 50), picture),
    wrec(0x0B41, (0x0020, 0x00CC, 2, 3, 0, 0, 100, 100, 10, 800), picture),
    wrec(0x01F0, (0,)), wrec(0x01F0, (1,)),
]

xform = struct.pack('<6f', 0.8, 0.6, -0.6, 0.8, 100, 50)
bmi = dib(3, 2)
stretch = struct.pack('<4iiiiiiiIIIIIIii', 0, 0, 100, 100, 10, 10, 0, 0, 3, 2, 80, 40, 80 + 40, 24, 0, 0x00CC0020, 60, 40)
text = 'Label'.encode('utf-16-le')
emf_records = [
    erec(39, (1, 0, 0x0000FF, 0)), erec(37, (1,)), erec(38, (2, 0, 20, 0, 0x800000)), erec(37, (2,)),
    erec(17, (8,)), erec(9, (1000, 1000)), erec(11, (960, 960)),
    erec(43, (10, 10, 400, 300)), erec(44, (50, 350, 400, 600, 60, 60)), erec(42, (500, 500, 900, 800)),
    erec(33), erec(36, (), xform + struct.pack('<I', 2)),
    erec(86, (0, 0, 0, 0, 3), struct.pack('<6h', 0, 0, 200, 0, 0, 200)),
    erec(91, (0, 0, 0, 0, 2, 6, 3, 3), struct.pack('<12h', 0, 0, 300, 0, 0, 300, 50, 50, 100, 50, 50, 100)),
    erec(34, (-1,)),
    erec(59), erec(27, (600, 100)), erec(88, (0, 0, 0, 0, 3), struct.pack('<6h', 700, 0, 800, 200, 900, 100)),
    erec(54, (900, 300)), erec(61), erec(60), erec(63, (0, 0, 0, 0)),
    erec(30, (0, 0, 950, 950)), erec(45, (100, 100, 300, 300, 300, 200, 100, 200)),
    erec(47, (600, 600, 800, 800, 800, 700, 700, 600)),
    erec(82, (3, -100, 0, 0, 0, 400), bytes([0, 0, 0, 0, 0, 0, 0, 0]) + 'Arial'.encode('utf-16-le').ljust(64, b'\0')
         + b'\0' * 60),
    erec(37, (3,)), erec(24, (0x008000,)),
    erec(84, (0, 0, 0, 0, 1, 0, 0, 100, 900, len('Label'), 76, 0, 0, 0, 0, 0, 0), text),
    erec(81, (), stretch + bmi[:40] + bmi[40:]),
    erec(75, (0, 5)),
    erec(40, (1,)), erec(37, (0x80000005,)), erec(37, (0x80000007,)),
]

os.makedirs(os.path.join(HERE, 'wmf'), exist_ok=True)
os.makedirs(os.path.join(HERE, 'emf'), exist_ok=True)
open(os.path.join(HERE, 'wmf', 'shapes.wmf'), 'wb').write(wmf(wmf_records, 1000, 1000, 1000))
open(os.path.join(HERE, 'wmf', 'tiny.wmf'), 'wb').write(wmf([wrec(0x041B, (10, 10, 0, 0))], 10, 10, 96))
open(os.path.join(HERE, 'emf', 'shapes.emf'), 'wb').write(emf(emf_records, 2540, 2540))
open(os.path.join(HERE, 'emf', 'tiny.emf'), 'wb').write(emf([erec(43, (0, 0, 50, 50))], 1000, 1000))
