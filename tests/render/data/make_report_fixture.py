#!/usr/bin/env python3
"""Writes one-page.RPT byte by byte from the report file layout (render/ReportFile.h),
without the program's writer: one Letter page with a font, a text holding a page-total
placeholder, a memo, a line and a shade, and the page total TotPages1 = 1."""
import struct
import sys


def string(text):
    data = text.encode("utf-8")
    return struct.pack("<I", len(data)) + data


ops = b""
ops += bytes([1]) + string("Arial") + struct.pack("<d", 10.0) + bytes([1]) + struct.pack("<I", 0xFF000000)
ops += bytes([2]) + struct.pack("<dd", 0.25, 0.5) + bytes([0]) + string("Page 1 of {TotPages1}")
ops += bytes([3]) + struct.pack("<ddd", 0.5, 3.0, 1.0) + string("A note wrapped between two edges")
ops += bytes([4]) + struct.pack("<ddddd", 0.25, 1.2, 8.25, 1.2, 0.5)
ops += bytes([5]) + struct.pack("<dddd", 0.25, 1.0, 8.25, 1.2) + struct.pack("<I", 0xFFFFFF00) + bytes([60])
page = struct.pack("<ddI", 8.5, 11.0, 5) + ops

header_size = 28
trailer = (struct.pack("<I", 1) + struct.pack("<QI", header_size, len(page))  # pages
           + struct.pack("<I", 0)                                               # pictures
           + struct.pack("<I", 1) + string("TotPages1") + struct.pack("<I", 1))  # page totals
header = b"LMRPT\x1a\r\n" + struct.pack("<II", 1, 0) + struct.pack("<QI", header_size + len(page), len(trailer))

with open(sys.argv[1] if len(sys.argv) > 1 else "one-page.RPT", "wb") as out:
    out.write(header + page + trailer)
