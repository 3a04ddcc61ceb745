#!/usr/bin/env python3
"""Writes the folder of the 3.0 format that the conversion tests start from.

GNRLINFO.DAT is laid out byte by byte from its documented layout; the .PEN and
TP*.DAT files are schedules of the 3.0 format, written with the helpers of the
schedule reader's fixtures. Run it from anywhere: it writes legacy/ beside itself.
"""

import os
import struct
import sys
from fractions import Fraction

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "schedule", "data"))
import make_fixtures as mf  # noqa: E402

OUT = os.path.join(HERE, "legacy")


def pstr(text, size, length=None):
    """A field of `size` bytes: a length byte, then the characters, zero-filled."""
    data = text.encode("cp1252")
    assert len(data) <= size - 1
    n = len(data) if length is None else length
    return bytes([n]) + data + bytes(size - 1 - len(data))


def general_info():
    fields = [
        (0, 31, "LM30 General Information File."),
        (31, 36, "Tillman & Söhne Supply"),
        (67, 36, "Tillman Supply"),
        (103, 36, "PO Box 88"),
        (139, 36, "Corran, ST 40112"),
        (175, 36, "12 Mill Road"),
        (211, 36, "Corran"),
        (247, 31, "Ada Tillman"),
        (278, 31, "Controller"),
        (309, 21, "555-0142"),
        (351, 31, "R. Okafor"),
        (382, 31, "J. Lind"),
        (589, 11, "06/30/99"),
        (600, 21, "41-0000017"),
        (621, 13, "5251"),
        (634, 26, "Hardware store"),
    ]
    periods = {1: ("01/01/96", "12/31/98"), 3: ("07/01/96", "06/30/98"), 7: ("01/01/97", "12/31/97"),
               8: ("01/01/98", "12/31/98")}
    data = bytearray(660)
    for offset, size, text in fields:
        data[offset:offset + size] = pstr(text, size)
    for account, (begin, end) in periods.items():
        k = account - 1
        data[413 + 11 * k:424 + 11 * k] = pstr(begin, 11)
        data[501 + 11 * k:512 + 11 * k] = pstr(end, 11)
    # The fax claims 200 characters: the reader keeps to its 20.
    data[330:351] = pstr("555-0143 ext 1234567", 21, length=200)
    assert len(data) == 660
    return bytes(data)


def account_numbers():
    lines = [""] * 170
    lines[20] = "SA-10442"
    lines[60] = "CU-20931"
    lines[140] = "OT-1"
    lines[160] = "OT-2"
    return "\r\n".join(lines).encode("cp1252") + b"\r\n"


def schedule30(columns, rows, title):
    """A schedule of the 3.0 format: its 3144-byte header, then the rows."""
    full = bytearray(mf.header(columns, 0, title=title, category=""))
    full[0:24] = mf.SIGNATURE_30
    full[83:85] = struct.pack("<H", len(rows))
    return bytes(full[:3144]) + b"".join(mf.row(r) for r in rows)


def day(text):
    m, d, y = (int(p) for p in text.split("/"))
    y += 1900 if y < 100 else 0
    return mf.date_cell(mf.day_number(y, m, d))


def penalties(ends_and_filed):
    """Period end (date), due (text), filed (date), penalty (numeric)."""
    columns = [
        mf.column(mf.DATE, "Period", 8),
        mf.column(mf.TEXT, "Due", 8),
        mf.column(mf.DATE, "Filed", 8),
        mf.column(mf.NUMERIC, "Penalty", 10, decimals=2),
    ]
    rows = [day(end) + mf.text_cell(due, 8) + day(filed) + mf.extended(Fraction(penalty))
            for end, due, filed, penalty in ends_and_filed]
    return schedule30(columns, rows, "Penalties")


def tax_paid(rows):
    """Date, then one amount column per account (Sales, Seller's Use, Consumer's Use)."""
    columns = [mf.column(mf.DATE, "Date", 8)] + [
        mf.column(mf.NUMERIC, name, 10, decimals=2) for name in ("Sales", "SellUse", "ConsUse")]
    cells = [day(d) + b"".join(mf.extended(Fraction(a)) for a in amounts) for d, amounts in rows]
    return schedule30(columns, cells, "Tax Paid")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("GNRLINFO.DAT", general_info())
    write("ACCTNUM.DAT", account_numbers())
    write("GNRLNOTE.DAT", b"Records kept in the back office.\r\nCall before visiting.\r\n")
    write("GNRLINFO.IDX", b"\x00\x01")
    write("LOCATION.DAT", b"\x00")
    write("INTEREST.TXT", b"6.0\r\n")
    write("SADEFAUL.~PE", b"old copy")
    write("SADEFAUL.PEN", penalties([("01/31/96", "02/20/96", "02/19/96", 0),
                                     ("02/29/96", "03/20/96", "04/02/96", "12.5")]))
    write("SACITY.PEN", penalties([("01/31/96", "02/20/96", "02/20/96", 0)]))
    write("TPSTATE.DAT", tax_paid([("01/31/96", (100, 0, "7.25")), ("02/29/96", ("80.5", 0, 0))]))
    write("TP1CITY.DAT", tax_paid([("01/31/96", (10, 0, 0)), ("02/29/96", (11, 0, 0))]))


if __name__ == "__main__":
    main()
