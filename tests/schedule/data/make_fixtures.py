#!/usr/bin/env python3
"""Writes the schedule files the reader tests load.

The bytes come straight from the documented layout, independently of the C++
writer: run it from anywhere, it writes beside itself.
"""

import datetime
import os
import struct
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))

SIGNATURE = b"Levymarch4-schedule-file"
SIGNATURE_30 = b"Levymarch 3.0 Schedule. "
SIGNATURE_20 = b"Levymarch 2.0 data file."

TEXT, DATE, NUMERIC, CHECKBOX = 0, 1, 2, 3
BLANK_NUMBER = Fraction(-999999999, 10000)


def extended(value):
    """The 10-byte x87 extended nearest to value: 64-bit mantissa with its integer
    bit, 15-bit exponent biased by 16383, sign bit; little-endian."""
    value = Fraction(value)
    if value == 0:
        return bytes(10)
    sign = 1 if value < 0 else 0
    value = abs(value)
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    while Fraction(2) ** exponent > value:
        exponent -= 1
    while Fraction(2) ** (exponent + 1) <= value:
        exponent += 1
    scaled = value / Fraction(2) ** exponent * 2 ** 63
    mantissa = round(scaled)  # Fraction rounds half to even
    if mantissa == 2 ** 64:
        mantissa >>= 1
        exponent += 1
    return struct.pack("<QH", mantissa, (sign << 15) | (exponent + 16383))


def day_number(year, month, day):
    """Days from 1 January 0001 as day 1, as a date cell stores them."""
    return float(datetime.date(year, month, day).toordinal())


def pstr(text, size, slack=b""):
    """string[size]: a length byte and size bytes; slack fills the unused bytes."""
    data = text.encode("cp1252")
    assert len(data) <= size
    rest = (slack * size)[: size - len(data)] if slack else bytes(size - len(data))
    return bytes([len(data)]) + data + rest


def storage_size(data_type, width):
    return {DATE: 8, NUMERIC: 10, CHECKBOX: 1}.get(data_type, width + 1)


def column(data_type, heading, width, significance=0, justification=0, decimals=0, formula="",
           date_format="", show_total=0, use_commas=0, storage=None, flags=None):
    """One 115-byte column definition."""
    f = dict(noprint=0, reserved1=width, readonly=0, display_width=0, no_auto=0, auto_inc=0,
             separator=0, hide_zero=0, hidden=0, print_empty=0, round_value=0, percent=0, reserved2=0)
    f.update(flags or {})
    if storage is None:
        storage = storage_size(data_type, width)
    record = bytes([data_type]) + pstr(heading, 30) + bytes([significance, justification])
    record += struct.pack("<HHH", storage, width, f["reserved1"])
    record += bytes([decimals, f["noprint"]]) + pstr(formula[:30], 30) + bytes([f["readonly"]])
    record += pstr(date_format, 15) + struct.pack("<H", f["display_width"]) + bytes([f["no_auto"]])
    record += pstr(formula[30:41], 11)
    record += bytes([use_commas, f["auto_inc"], f["separator"], show_total, f["hide_zero"], f["hidden"],
                     f["print_empty"], f["round_value"], f["percent"], f["reserved2"]])
    assert len(record) == 115
    return record


def pattern(size, seed):
    """Non-zero filler for the reserved bytes that must survive a save."""
    return bytes(((i * 7 + seed) % 251) + 1 for i in range(size))


def header(columns, row_count, display_order=None, title="", font_size=0, sort_keys="", group_by="",
           category="G", date_grouping=0, lock_columns=0, read_only=0, tax_codes=("", "", "", ""),
           comment="", form_number="", margins=(0, 0), fit_pending=0, tax_type="", audit_index=0,
           lock_rows=0, summary_interval=0, reserved_seed=None, record_length=None):
    """The 4096-byte current header; reserved bytes are zero or a pattern."""
    h = bytearray(pattern(4096, reserved_seed) if reserved_seed is not None else bytes(4096))
    count = len(columns)
    if display_order is None:
        display_order = list(range(1, count + 1))
    display_order = list(display_order) + list(range(len(display_order) + 1, 27))
    if record_length is None:
        record_length = sum(struct.unpack_from("<H", c, 34)[0] for c in columns)
    h[0:24] = SIGNATURE
    h[24] = 0
    h[25] = font_size
    h[26:82] = pstr(title, 55)
    h[82] = count
    for k, c in enumerate(columns):
        h[85 + 115 * k: 85 + 115 * (k + 1)] = c
    h[3075:3101] = bytes(display_order)
    h[3101:3103] = struct.pack("<H", record_length)
    h[3104:3111] = pstr(sort_keys, 6)
    h[3122:3129] = pstr(group_by, 6)
    h[3141] = category.encode("cp1252")[0] if category else 0
    h[3142] = date_grouping
    h[3144] = lock_columns
    h[3145] = read_only
    for i, code in enumerate(tax_codes):
        h[3146 + 6 * i: 3152 + 6 * i] = pstr(code, 5)
    h[3170:3174] = struct.pack("<i", row_count)
    text = comment.encode("cp1252")
    h[3174:3575] = text + bytes(401 - len(text))
    h[3575:3586] = pstr(form_number, 10)
    h[3586:3594] = struct.pack("<ii", *margins)
    h[3594] = fit_pending
    h[3595:3601] = pstr(tax_type, 5)
    h[3601] = audit_index
    h[3602] = lock_rows
    h[3603] = summary_interval & 0xFF
    return bytes(h)


def row(cells, highlight=0, redlined=0, note=None, flags=None, note_length=None):
    """One row entry: state, cell record, and the note when there is one."""
    if flags is None:
        flags = 2 if highlight else 0
    data = note.encode("cp1252") if note is not None else b""
    if note_length is None:
        note_length = len(data)
    entry = bytes([highlight, redlined, 1 if note is not None else 0, flags]) + struct.pack("<H", note_length)
    entry += cells
    if note is not None:
        entry += bytes([len(data)]) + data
    return entry


def text_cell(text, width, slack=b""):
    return pstr(text, width, slack)


def date_cell(day):
    return struct.pack("<d", day)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# Physical order: Name (text 10), Amount (numeric), Date, Exempt (check box);
# shown as A Name, B Date, C Amount, D Exempt.
SAMPLE_COLUMNS = [
    column(TEXT, "Name", 10, significance=1),
    column(NUMERIC, "Amount", 12, significance=8, justification=1, decimals=2, show_total=1, use_commas=1,
           flags={"display_width": 90}),
    column(DATE, "Inv|Date", 10, significance=2, date_format="mm/dd/yyyy"),
    column(CHECKBOX, "Exempt", 1, significance=4, justification=2, show_total=1),
]
SAMPLE_ORDER = [1, 3, 2, 4]


def current_sample():
    h = header(SAMPLE_COLUMNS, 3, display_order=SAMPLE_ORDER, title="Sales Sample", font_size=8,
               sort_keys="Ab", group_by="A", category="T", date_grouping=2, tax_codes=("ST", "CTY", "", "DST"),
               comment="Line one\r\nLine two", form_number="ST-101", margins=(10, 20), tax_type="SU",
               audit_index=2, lock_rows=1, summary_interval=-1, reserved_seed=3)
    rows = [
        row(text_cell("Acme Corp", 10) + extended(Fraction(246900, 200)) + date_cell(day_number(2007, 1, 15))
            + b"\x01", highlight=1, note="Checked\r\nOK"),
        row(text_cell("Beta", 10) + extended(BLANK_NUMBER) + date_cell(0.0) + b"\x00", redlined=1),
        # The bytes after a text are undefined and must survive as they are.
        row(text_cell("Gamma", 10, slack=b"\xAA") + extended(Fraction(-9, 4)) + date_cell(day_number(1999, 12, 31))
            + b"\x00", highlight=4, note="Hello"),
    ]
    return h + b"".join(rows)


def version30():
    """Physical columns, with their 3.0 codes: Date (3 -> Transaction Date),
    Code (2 -> Tax Code), Loc (9 -> Location ID), Amount (8), ExA (5 -> A-Exempt),
    ExB (5 -> A-Exempt). ExB is shown before ExA, so ExA keeps A-Exempt."""
    columns = [
        column(DATE, "Date", 8, significance=3),
        column(TEXT, "Code", 5, significance=2),
        column(TEXT, "Loc", 4, significance=9),
        column(NUMERIC, "Amount", 12, significance=8, justification=1, decimals=2),
        column(CHECKBOX, "ExA", 1, significance=5),
        column(CHECKBOX, "ExB", 1, significance=5),
    ]
    order = [1, 2, 3, 4, 6, 5]
    full = bytearray(header(columns, 0, display_order=order, title="Old Schedule", category=""))
    full[0:24] = SIGNATURE_30
    full[83:85] = struct.pack("<H", 2)
    full[3129:3135] = pstr("CITY", 5)
    full[3135:3141] = pstr("CNTY", 5)
    h = bytes(full[:3144])
    rows = [
        row(date_cell(day_number(1998, 3, 1)) + text_cell("T1", 5) + text_cell("L7", 4)
            + extended(Fraction(1050, 100)) + b"\x01\x00"),
        row(date_cell(day_number(1998, 4, 2)) + text_cell("T2", 5) + text_cell("", 4)
            + extended(Fraction(-3)) + b"\x00\x01", note="Old"),
    ]
    return h + b"".join(rows)


def version20():
    """A: Invoice (text 8), B: Inv Date (date), C: Amount (numeric, tax measure
    and transaction date letter), D: Ex (text 1, A-exempt -> check box)."""
    h = bytearray(1114)
    h[0:24] = SIGNATURE_20
    h[25:81] = pstr("Old Data", 55)
    widths = [8, 6, 12, 1]
    headings = [" Inv\x01oice~ ", "Inv Date", "Amount", "Ex"]
    types = [0, 1, 2, 0]
    decimals = [0, 0, 2, 0]
    formulas = ["", "", " a*0+c ", ""]
    h[81] = len(widths)
    for i in range(len(widths)):
        h[82 + i] = widths[i]
        h[102 + 31 * i: 133 + 31 * i] = pstr(headings[i], 30)
        h[722 + i] = types[i]
        h[742 + i] = decimals[i]
        h[790 + 16 * i: 806 + 16 * i] = pstr(formulas[i], 15)
    # tax measure, transaction date, tax code, second tax code, category, A-, B-, C-exempt
    h[762:770] = b"CCA\x00\x00DZ\x00"
    row_length = 8 + 6 + 10 + 1
    h[770:772] = struct.pack("<H", row_length)
    h[772:774] = struct.pack("<H", 2)
    h[774] = 0x5A
    h[775:782] = pstr("A", 6)
    rows = b"INV001  " + b"010507" + extended(Fraction(10025, 100)) + b"X"
    rows += b"INV002  " + b"      " + extended(Fraction(-5)) + b" "
    return bytes(h) + rows


def twenty_six_columns():
    columns = [column(TEXT, chr(ord("A") + k), 1) for k in range(26)]
    return header(columns, 1, title="Wide") + row(b"\x01x" * 26)


SMALL_COLUMNS = [column(TEXT, "Name", 10), column(NUMERIC, "Amount", 12, decimals=2)]


def small(row_count=2, rows=None, columns=None, **kwargs):
    columns = SMALL_COLUMNS if columns is None else columns
    if rows is None:
        rows = [row(text_cell("Row %d" % (i + 1), 10) + extended(i + 1)) for i in range(row_count)]
    return header(columns, row_count, **kwargs) + b"".join(rows)


def truncated():
    """Claims three rows; the file ends after the text cell of the second."""
    rows = [row(text_cell("Whole", 10) + extended(7)), row(text_cell("Partial", 10) + extended(8)),
            row(text_cell("Missing", 10) + extended(9))]
    data = header(SMALL_COLUMNS, 3) + b"".join(rows)
    return data[: 4096 + 27 + 6 + 11]


def overlong_text():
    """A text cell whose length byte claims more than the column's width."""
    return small(row_count=1, rows=[row(bytes([200]) + b"0123456789" + extended(1))])


def hostile():
    bad_order = small(display_order=[1, 1])
    huge = small(row_count=0)
    huge = huge[:3170] + struct.pack("<i", 0x7FFFFFFF) + huge[3174:]
    negative = huge[:3170] + struct.pack("<i", -1) + huge[3174:]
    mismatch = small(columns=[column(TEXT, "Name", 10, storage=20), SMALL_COLUMNS[1]], rows=[], row_count=0)
    wide_text = small(columns=[column(TEXT, "Name", 300)], rows=[], row_count=0)
    bad_type = small(columns=[column(7, "Odd", 10, storage=11)], rows=[], row_count=0)
    bad_length = small(record_length=99)
    note300 = small(row_count=1, rows=[row(text_cell("Row 1", 10) + extended(1), note="x" * 20, note_length=300)])
    bad_colcount = bytearray(small())
    bad_colcount[82] = 27
    bad20 = bytearray(version20())
    bad20[81] = 21
    bad20_length = bytearray(version20())
    bad20_length[770:772] = struct.pack("<H", 26)
    bad_highlight = small(row_count=1, rows=[row(text_cell("Row 1", 10) + extended(1), highlight=9)])
    return {
        "hostile_colcount.scd": bytes(bad_colcount),
        "hostile_displayorder.scd": bad_order,
        "hostile_rowcount.scd": huge,
        "hostile_negative_rowcount.scd": negative,
        "hostile_storagesize.scd": mismatch,
        "hostile_textwidth.scd": wide_text,
        "hostile_datatype.scd": bad_type,
        "hostile_recordlength.scd": bad_length,
        "hostile_note300.scd": note300,
        "odd_highlight.scd": bad_highlight,
        "hostile_20_colcount.dat": bytes(bad20),
        "hostile_20_rowlength.dat": bytes(bad20_length),
    }


def main():
    write("current.scd", current_sample())
    write("version30.scd", version30())
    write("version20.dat", version20())
    write("columns26.scd", twenty_six_columns())
    write("truncated.scd", truncated())
    write("overlong_text.scd", overlong_text())
    for name, data in hostile().items():
        write(name, data)


if __name__ == "__main__":
    main()
