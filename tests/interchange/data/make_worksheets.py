#!/usr/bin/env python3
"""Writes the worksheet fixtures byte by byte from the record layouts of Lotus 1-2-3
release 2 (.wk1) and Quattro Pro (.wb1): no program here writes these formats.
Lotus labels are in the DOS code page 850 (gnumeric reads them so; LibreOffice
reads code page 437, where "é" is byte 82 too); Quattro Pro (for Windows) labels
in Windows-1252.

    python3 make_worksheets.py      (in this folder)
"""
import struct


def record(kind, body):
    return struct.pack('<HH', kind, len(body)) + body


def lotus_cell(kind, fmt, col, row, value):
    head = struct.pack('<BHH', fmt, col, row)
    if kind == 'int':
        return record(13, head + struct.pack('<h', value))
    if kind == 'num':
        return record(14, head + struct.pack('<d', value))
    if kind == 'formula':  # value, then a formula of one byte (the end code)
        return record(16, head + struct.pack('<dH', value, 1) + b'\x03')
    return record(15, head + value.encode('cp850') + b'\0')  # value holds the prefix


FIXED2 = 0x02          # fixed, 2 decimals
D1, D2, D4 = 0x72, 0x73, 0x79
PLAIN = 0xFF           # the default format

# A title outside the range, the table from B10 with its headings, a separator row
# ("\-" repeats "-") and a separator column of "|" cells.
lotus = record(0, struct.pack('<H', 0x0406))
lotus += record(6, struct.pack('<HHHH', 0, 0, 7, 13))          # RANGE: skipped
lotus += lotus_cell('label', PLAIN, 0, 0, "'Taxpayer listing")
for col, heading in enumerate(['Invoice', 'Date', 'Amount', 'Qty', '|', 'Where'], start=1):
    lotus += lotus_cell('label', PLAIN, col, 9, "'" + heading)
lotus += lotus_cell('label', PLAIN, 1, 10, "'A1001")
lotus += lotus_cell('num', D1, 2, 10, 39087.0)                  # 01/05/2007
lotus += lotus_cell('num', FIXED2, 3, 10, 1234.5)
lotus += lotus_cell('int', PLAIN, 4, 10, 3)
lotus += lotus_cell('label', PLAIN, 5, 10, "'|")
lotus += lotus_cell('label', PLAIN, 6, 10, "^Main St ")
for col in range(1, 7):
    lotus += lotus_cell('label', PLAIN, col, 11, "\\-")
lotus += lotus_cell('label', PLAIN, 1, 12, "'A1002")
lotus += lotus_cell('num', D4, 2, 12, 39127.0)                  # 02/14/2007
lotus += lotus_cell('formula', FIXED2, 3, 12, 12.0)
lotus += lotus_cell('int', PLAIN, 4, 12, -2)
lotus += lotus_cell('label', PLAIN, 5, 12, "'|")
lotus += lotus_cell('label', PLAIN, 6, 12, '"Dock 4')
lotus += lotus_cell('label', PLAIN, 1, 13, "'A1003")
lotus += lotus_cell('num', D2, 2, 13, 39142.0)                  # 03/01/2007
lotus += lotus_cell('num', 0x0F, 3, 13, 0.125)
lotus += lotus_cell('int', PLAIN, 4, 13, 0)
lotus += lotus_cell('label', PLAIN, 5, 13, "'|")
lotus += lotus_cell('label', PLAIN, 6, 13, "'Caf\u00e9")              # "é" is byte 82
lotus += record(1, b'')
with open('sales.wk1', 'wb') as f:
    f.write(lotus)


def quattro_cell(kind, col, row, value):
    head = struct.pack('<BBHH', col, 0, row, 0)
    if kind == 'int':
        return record(13, head + struct.pack('<h', value))
    if kind == 'num':
        return record(14, head + struct.pack('<d', value))
    if kind == 'formula':
        return record(16, head + struct.pack('<dH', value, 1) + b'\x03')
    return record(15, head + value.encode('cp1252') + b'\0')


quattro = record(0, struct.pack('<H', 0x1001))
quattro += quattro_cell('label', 0, 0, "'Invoice")
quattro += quattro_cell('label', 1, 0, "'Amount")
quattro += quattro_cell('label', 2, 0, "'Qty")
quattro += quattro_cell('label', 0, 1, "'Q1")
quattro += quattro_cell('num', 1, 1, 39087.0)                  # a number, never a date here
quattro += quattro_cell('int', 2, 1, 7)
quattro += quattro_cell('label', 0, 2, "'Q2")
quattro += quattro_cell('formula', 1, 2, 2.5)
quattro += quattro_cell('int', 2, 2, -1)
quattro += record(1, b'')
with open('sales.wb1', 'wb') as f:
    f.write(quattro)
