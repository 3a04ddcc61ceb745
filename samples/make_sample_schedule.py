#!/usr/bin/env python3
"""Writes the sample schedule "Sales Journal.SCD" byte by byte in the current
schedule file format, independently of the program's own writer.

Usage: make_sample_schedule.py [OUTPUT]   (default: Sales Journal.SCD beside this script)
"""
import datetime
import os
import struct
import sys
from fractions import Fraction

TEXT, DATE, NUMERIC, CHECKBOX = 0, 1, 2, 3
LEFT, RIGHT, CENTER = 0, 1, 2


def short_string(text, size):
    data = text.encode("cp1252")[:size]
    return bytes([len(data)]) + data.ljust(size, b"\0")


def extended(value):
    """The 10-byte x87 extended nearest to a decimal text (ties to even)."""
    v = Fraction(value)
    if v == 0:
        return bytes(10)
    sign = 0x8000 if v < 0 else 0
    v = abs(v)
    exponent = v.numerator.bit_length() - v.denominator.bit_length()
    while v < Fraction(2) ** exponent:
        exponent -= 1
    while v >= Fraction(2) ** (exponent + 1):
        exponent += 1
    mantissa = round(v / Fraction(2) ** (exponent - 63))
    if mantissa == 1 << 64:
        mantissa >>= 1
        exponent += 1
    return struct.pack("<QH", mantissa, sign | (exponent + 16383))


def storage_size(kind, width):
    return {TEXT: width + 1, DATE: 8, NUMERIC: 10, CHECKBOX: 1}[kind]


def column(kind, heading, width, significance=0, justification=LEFT, decimals=0,
           date_format="", commas=False, show_total=False):
    record = bytearray(115)
    record[0] = kind
    record[1:32] = short_string(heading, 30)
    record[32] = significance
    record[33] = justification
    struct.pack_into("<HHH", record, 34, storage_size(kind, width), width, width)
    record[40] = decimals
    record[74:90] = short_string(date_format, 15)
    record[105] = commas
    record[108] = show_total
    return bytes(record)


DEFINITIONS = [
    column(TEXT, "Invoice", 8),
    column(DATE, "Date", 10, significance=2, date_format="mm/dd/yyyy"),
    column(TEXT, "Customer", 30),
    column(TEXT, "Tax Code", 5, significance=1),
    column(NUMERIC, "Amount", 12, significance=8, justification=RIGHT, decimals=2, commas=True,
           show_total=True),
    column(CHECKBOX, "Exempt", 1, significance=4, justification=CENTER, show_total=True),
]

# Invoice, date, customer, tax code, amount, exempt, highlight, redlined, note
ROWS = [
    ("1001", "2024-01-03", "Acme Hardware", "ST", "1250.00", False, 0, False, ""),
    ("1002", "2024-01-05", "Smith, Jones & Co.", "ST", "842.19", False, 0, False, ""),
    ("1003", "2024-01-09", "Baker Street Cafe", "CTY", "315.40", False, 0, False, ""),
    ("1004", "2024-01-12", "County School District", "ST", "4500.00", True, 0, False,
     "Exemption certificate on file\r\nExpires 12/31/2025"),
    ("1005", "2024-01-18", "Riverside Motors", "ST", "12980.55", False, 0, False, ""),
    ("1006", "2024-01-22", "Acme Hardware", "CTY", "77.10", False, 0, True, ""),
    ("1007", "2024-02-02", "Green Valley Farm", "ST", "2310.00", True, 0, False, ""),
    ("1008", "2024-02-07", "Northside Clinic", "ST", "615.75", False, 1, False, ""),
    ("1009", "2024-02-14", "Baker Street Cafe", "ST", "98.60", False, 0, False, ""),
    ("1010", "2024-02-20", "Harbor Marine Supply", "CTY", "3402.25", False, 0, False, ""),
    ("1011", "2024-02-27", "Smith, Jones & Co.", "ST", "1120.00", False, 0, False, ""),
    ("1012", "2024-03-01", "Pine Ridge Lumber", "ST", "6045.80", False, 0, False, ""),
]


def header(record_length):
    data = bytearray(4096)
    data[0:24] = b"Levymarch4-schedule-file"
    data[25] = 8  # EditorFontSize
    data[26:82] = short_string("Sales Journal", 55)
    data[82] = len(DEFINITIONS)
    for k, definition in enumerate(DEFINITIONS):
        data[85 + 115 * k:85 + 115 * (k + 1)] = definition
    data[3075:3101] = bytes(range(1, 27))
    struct.pack_into("<H", data, 3101, record_length)
    data[3104:3111] = short_string("", 6)
    data[3141] = ord("G")
    data[3146:3152] = short_string("ST", 5)
    struct.pack_into("<i", data, 3170, len(ROWS))
    comment = b"Sample sales journal for trying out the schedule commands."
    data[3174:3174 + len(comment)] = comment
    data[3575:3586] = short_string("ST-100", 10)
    data[3595:3601] = short_string("SALES", 5)
    return bytes(data)


def row_entry(row):
    invoice, date, customer, tax_code, amount, exempt, highlight, redlined, note = row
    cells = (short_string(invoice, 8)
             + struct.pack("<d", datetime.date.fromisoformat(date).toordinal())
             + short_string(customer, 30)
             + short_string(tax_code, 5)
             + extended(amount)
             + bytes([exempt]))
    note_bytes = note.encode("cp1252")
    flags = 2 if highlight else 0
    entry = struct.pack("<BBBBH", highlight, redlined, bool(note), flags, len(note_bytes)) + cells
    if note:
        entry += short_string(note, len(note_bytes))
    return entry


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Sales Journal.SCD")
    output = sys.argv[1] if len(sys.argv) > 1 else default
    record_length = sum(struct.unpack_from("<H", definition, 34)[0] for definition in DEFINITIONS)
    with open(output, "wb") as f:
        f.write(header(record_length))
        for row in ROWS:
            f.write(row_entry(row))


if __name__ == "__main__":
    main()
