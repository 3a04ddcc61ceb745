#!/usr/bin/env python3
"""Writes the sample audit folders of resources/Sample Audits: the schedule text
sources (NAME.SCD.txt, which the build compiles), TAXPAYER.INI, Notes.TXT and the
attachment. Every business, person, address, number and amount is invented.

The rows come from a fixed seed, so a run writes the same bytes every time; the
output is committed and the build never runs this script. The filing detail
sources (*.PER.txt, *.TPD.txt) in the same folders are written by hand and are
left alone here.

Usage: make_sample_audits.py [SAMPLE_AUDITS_FOLDER]
       (default: ../Sample Audits beside this script)
"""
import os
import random
import sys
from datetime import date, timedelta
from decimal import ROUND_HALF_UP, Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
TAX_RATES_SOURCE = os.path.join(HERE, "..", "Default", "Tax Rates.tab.txt")
CENT = Decimal("0.01")

INVENTED = ("Invented sample data: every business, person, address, number and "
            "amount is made up.")
GENERATED = "Written by resources/tools/make_sample_audits.py; change the script, not this file."


# ---------------------------------------------------------------------------
# Tax rates, read from the default state tables so that the tax a sample row
# charged is the tax of that date.

def parse_date(text):
    month, day, year = (int(part) for part in text.split("/"))
    return date(year, month, day)


def read_general_rates():
    """code -> [(effective date, general rate)] in date order."""
    rates = {}
    in_rows = False
    with open(TAX_RATES_SOURCE, encoding="utf-8") as source:
        for line in source:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line == "rows:":
                in_rows = True
                continue
            if in_rows:
                cells = [cell.strip() for cell in line.split("|")]
                rates.setdefault(cells[0], []).append((parse_date(cells[1]), Decimal(cells[7] or "0")))
    for history in rates.values():
        history.sort()
    return rates


RATES = read_general_rates()


def general_rate(codes, day):
    total = Decimal(0)
    for code in codes:
        if not code:
            continue
        in_force = [rate for effective, rate in RATES[code] if effective <= day]
        total += in_force[-1] if in_force else Decimal(0)
    return total


def money(value):
    return Decimal(value).quantize(CENT, rounding=ROUND_HALF_UP)


def random_money(rng, low, high):
    return money(Decimal(rng.randint(low * 100, high * 100)) / 100)


def random_days(rng, count, first, last):
    span = (last - first).days
    return sorted(first + timedelta(days=rng.randint(0, span)) for _ in range(count))


def us_date(day):
    return day.strftime("%m/%d/%Y")


# ---------------------------------------------------------------------------
# Writers

def text_of(value):
    if isinstance(value, Decimal):
        return str(value.quantize(CENT))
    return "" if value is None else str(value)


def cell(value):
    text = text_of(value)
    return text.replace("\\", "\\\\").replace("|", "\\|")


def write_source(path, title, comment_lines, columns, rows):
    """A schedule text source (resources/README.md): UTF-8, one row a line."""
    lines = ["# " + line for line in comment_lines + [INVENTED, GENERATED]]
    lines.append("title: " + title)
    lines.append("comment: " + INVENTED)
    lines.append("category: G")
    lines.extend("column: " + column for column in columns)
    lines.append("rows:")
    lines.extend(" | ".join(cell(value) for value in row).rstrip() for row in rows)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def write_windows_text(path, lines):
    """Windows-1252 text with CR LF line ends, as the program keeps it."""
    with open(path, "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("cp1252"))


TAXPAYER_KEYS = [
    "Taxpayer ID", "Folder ID", "FEIN", "Legal Name", "DBA", "Mailing Address 1",
    "Mailing Address 2", "Record Location 1", "Record Location 2", "Contact Person", "E-Mail",
    "Title", "Telephone", "Fax", "Date Case Started", "Date Case Completed", "Taxpayer 1",
    "Taxpayer 2", "Taxpayer 3", "Taxpayer 4", "Taxpayer 5", "NoLocations", "LocalAcctNum",
    "POA Name", "POA Mailing Address 1", "POA Mailing Address 2", "POA E-Mail", "POA Telephone",
    "POA Fax", "Entity ID", "Reports Printed", "Total Tax", "Total Interest", "Total Penalty",
    "Total Due",
]

AUDIT_KEYS = [
    "Tax Type", "Location ID", "License Number", "Audit Control Number", "Business Name",
    "Type of Business", "SIC Code", "Location Address 1", "Location Address 2",
    "Type of Ownership", "Ownership Other", "County Code", "Within City Limits", "City Code",
    "Beginning Period", "Ending Period", "Reporting Interval", "Schedules Used", "Audit Status",
    "Date Audit Started", "Date Audit Completed", "Auditor ID 1", "Auditor Name 1",
    "Auditor ID 2", "Auditor Name 2", "Auditor ID 3", "Auditor Name 3", "Interest Date",
    "Report Date", "Tax", "Penalty", "Interest", "Total", "Audit 1", "Audit 2", "Audit 3",
    "Audit 4", "Audit 5", "Percent 1", "Hours 1", "Percent 2", "Hours 2", "Percent 3", "Hours 3",
    "Business Category",
]


def write_taxpayer_ini(path, taxpayer, audits):
    """TAXPAYER.INI as the program writes it: every key, in table order."""
    unknown = set(taxpayer) - set(TAXPAYER_KEYS)
    for _, fields in audits:
        unknown |= set(fields) - set(AUDIT_KEYS)
    if unknown:
        raise ValueError("unknown keys: %s" % sorted(unknown))
    # The folder totals as the program computes them on opening, so an untouched
    # sample never counts as changed.
    totals = {key: "0.00" for key in TAXPAYER_KEYS if key.startswith("Total ")}
    taxpayer = {**totals, **taxpayer}
    lines = ["[General Information]"]
    lines += ["%s=%s" % (key, taxpayer.get(key, "")) for key in TAXPAYER_KEYS]
    for name, fields in audits:
        lines += ["", "[%s]" % name]
        lines += ["%s=%s" % (key, fields.get(key, "")) for key in AUDIT_KEYS]
    write_windows_text(path, lines)


# ---------------------------------------------------------------------------
# Lakeshore Hospitality: a hotel company in Port Halden (Ashgrove County).

HOTEL_CODES = ("STATE", "ASHCO", "PTHAL")
# Where off-site catering was delivered: codes of the Tax Code Lookup table.
CATERING_PLACES = [
    (("STATE", "ASHCO", "MILBR"), "Millbrook"),
    (("STATE", "CORCO", "KESTF"), "Kestrel Falls"),
    (("STATE", "ASHCO", ""), "Ashgrove County"),
]

COMPANY_WORDS = ["Harbor", "Lakeview", "Northgate", "Tanager", "Bluewater", "Cinderhill",
                 "Granite", "Willowmere", "Kestrel", "Marlow", "Redfern", "Saltmarsh"]
COMPANY_KINDS = ["Software LLC", "Medical Partners", "Insurance Group", "Marine Supply",
                 "Engineering Inc.", "Realty Co.", "Dental Group", "Credit Union",
                 "Logistics LLC", "Architects", "Boat Works", "Law Offices"]
FAMILY_NAMES = ["Albescu", "Brannock", "Caldecott", "Draybourne", "Eskildsen", "Fairweather",
                "Galloway-Finch", "Hollister", "Ingleby", "Jarvik", "Kowalczyk", "Lindqvist",
                "Marchetti", "Nakagawa", "Okonkwo", "Pettigrew", "Quennell", "Rasmussen",
                "Szabo", "Thorvald", "Underhill", "Vasquez-Ruiz", "Whitcombe", "Yarrow"]
GIVEN_NAMES = ["Ada", "Bram", "Celia", "Dario", "Elin", "Farid", "Greta", "Hugo", "Ines",
               "Jonah", "Kira", "Leon", "Mira", "Nils", "Orla", "Pavel", "Rosa", "Soren"]
EXEMPT_CUSTOMERS = ["Port Halden School District", "Ashgrove County Commission",
                    "Lakeshore Literacy Foundation", "Port Halden Volunteer Fire Dept.",
                    "Millbrook Historical Trust", "State Dept. of Natural Resources"]
CLAIMED_CUSTOMERS = ["Harbor Youth Sailing Club", "Port Halden Garden Society",
                     "Northgate Alumni Association", "Bluewater Regatta Committee"]


def company(rng):
    return "%s %s" % (rng.choice(COMPANY_WORDS), rng.choice(COMPANY_KINDS))


def sales_journal(rng):
    rows = []
    invoice = 22014
    for day in random_days(rng, 300, date(2022, 1, 1), date(2024, 12, 31)):
        invoice += rng.randint(3, 40)
        codes = HOTEL_CODES
        kind = rng.choices(["banquet", "wedding", "meeting", "dining", "giftshop", "catering"],
                           [18, 10, 24, 22, 10, 16])[0]
        exempt = Decimal(0)
        if kind == "banquet":
            customer = company(rng)
            description = "Banquet - corporate dinner"
            food = random_money(rng, 1800, 9500)
            exempt = money(food * Decimal("0.18"))  # the separately stated service charge
            sale = food + exempt
        elif kind == "wedding":
            customer = "%s wedding" % rng.choice(FAMILY_NAMES)
            description = "Banquet - wedding reception"
            food = random_money(rng, 6000, 17000)
            exempt = money(food * Decimal("0.20"))
            sale = food + exempt
        elif kind == "meeting":
            customer = company(rng)
            description = rng.choice(["Meeting room and AV rental", "Conference package",
                                      "Boardroom rental - full day"])
            sale = random_money(rng, 350, 3600)
        elif kind == "dining":
            customer = "%s %s" % (rng.choice(GIVEN_NAMES), rng.choice(FAMILY_NAMES))
            description = rng.choice(["Private dining room", "Restaurant - group dinner",
                                      "Lakeside terrace reception"])
            sale = random_money(rng, 420, 2600)
        elif kind == "giftshop":
            customer = company(rng)
            description = "Gift shop - logo merchandise"
            sale = random_money(rng, 150, 1250)
        else:
            codes, place = rng.choice(CATERING_PLACES)
            customer = company(rng)
            description = "Off-site catering - %s" % place
            sale = random_money(rng, 800, 8800)

        note = ""
        outcome = rng.choices(["taxed", "certificate", "claimed", "missed"], [78, 8, 8, 6])[0]
        if outcome == "certificate":
            customer = rng.choice(EXEMPT_CUSTOMERS)
            exempt = sale
            note = "Exemption certificate on file"
        elif outcome == "claimed":
            customer = rng.choice(CLAIMED_CUSTOMERS)
            note = "Exempt claimed - no certificate"
        elif outcome == "missed":
            note = "Tax not charged"
        taxable = sale - exempt
        charged = money(taxable * general_rate(codes, day)) if outcome == "taxed" else Decimal(0)
        untaxed = taxable if charged <= 0 else Decimal(0)
        rows.append(["H-%d" % invoice, us_date(day), customer, description, sale, exempt, taxable,
                     charged, untaxed, codes[0], codes[1], codes[2], note])
    return rows


def taxpayer_sales_export(journal):
    """The taxpayer's own export of the first quarter of 2022, as its point of
    sale program writes it: comma-separated, quoted texts, CR LF."""
    lines = ['"Invoice","Date","Customer","Description","Amount","Exempt","Tax"']
    for row in journal:
        if parse_date(row[1]) >= date(2022, 4, 1):
            break
        invoice, day, customer, description, sale, exempt, _, charged = row[:8]
        quoted = ['"%s"' % text.replace('"', '""') for text in (invoice, day, customer, description)]
        lines.append(",".join(quoted + [text_of(sale), text_of(exempt), text_of(charged)]))
    return lines


ROOM_RATES = [Decimal(rate) for rate in ("119.00", "139.00", "149.00", "169.00", "189.00", "229.00")]


def lodging_receipts(rng):
    rows = []
    folio = 500117
    for day in random_days(rng, 200, date(2022, 1, 1), date(2024, 12, 31)):
        folio += rng.randint(20, 260)
        source = rng.choices(["Group block", "Direct bill", "Travel agency", "Airline crew"],
                             [30, 35, 20, 15])[0]
        if source == "Group block":
            guest = "%s - group" % company(rng)
            rooms, nights = rng.randint(8, 30), rng.randint(2, 4)
        elif source == "Airline crew":
            guest = "Skyrest Crew Housing"
            rooms, nights = rng.randint(4, 9), rng.randint(1, 3)
        else:
            guest = "%s %s" % (rng.choice(GIVEN_NAMES), rng.choice(FAMILY_NAMES))
            rooms, nights = 1, rng.randint(1, 7)
        rate = rng.choice(ROOM_RATES)
        rows.append(["%d" % folio, us_date(day), guest, source, rooms, nights, rate,
                     rooms * nights * rate, "LODG", "0012"])
    return rows


FIXED_ASSETS = [
    ("General", "Guest room television", 420, 780, ["Northgate Electronics Supply"]),
    ("General", "Guest room furniture set", 1900, 4200, ["Willowmere Contract Furnishings"]),
    ("General", "Mattress and box spring", 640, 1150, ["Restwell Bedding Wholesale"]),
    ("General", "Lobby lighting fixtures", 2400, 8800, ["Bright Harbor Lighting"]),
    ("General", "Banquet tables and chairs", 3100, 9600, ["Cinderhill Hospitality Goods"]),
    ("General", "Point of sale terminal", 1200, 2900, ["Tally Systems Direct"]),
    ("Machinery", "Commercial dishwasher", 9800, 18500, ["Granite Kitchen Equipment"]),
    ("Machinery", "Laundry washer-extractor", 14000, 26000, ["Redfern Laundry Machinery"]),
    ("Machinery", "Walk-in cooler compressor", 6200, 11800, ["Granite Kitchen Equipment"]),
    ("Machinery", "Boiler replacement", 21000, 38000, ["Saltmarsh Mechanical"]),
    ("Vehicles", "Airport shuttle van", 38000, 52000, ["Lakeview Fleet Sales"]),
]


def fixed_asset_purchases(rng):
    rows = []
    number = 2200
    for day in random_days(rng, 60, date(2022, 1, 1), date(2024, 12, 31)):
        number += 1
        # Vans are few; everything else is equally likely.
        weights = [1 if asset[0] == "Vehicles" else 6 for asset in FIXED_ASSETS]
        category, description, low, high, vendors = rng.choices(FIXED_ASSETS, weights)[0]
        rows.append(["FA-%d" % number, us_date(day), rng.choice(vendors), description, category,
                     random_money(rng, low, high), HOTEL_CODES[0], HOTEL_CODES[1], HOTEL_CODES[2],
                     "%s%05d" % (rng.choice("ABKMRT"), rng.randint(1000, 99999))])
    return rows


def make_lakeshore(folder):
    rng = random.Random(4417)
    journal = sales_journal(rng)
    money_column = "Numeric; width=12; decimals=2; commas; total; justify=right"
    code_column = "Text; width=5; significance=Tax Code"
    write_source(
        os.path.join(folder, "Sales Journal.SCD.txt"),
        "Sales Journal 2022-2024",
        ["Sales Journal: the banquet, meeting, dining, gift shop and catering sales",
         "of the Lake Shore Inn, 2022-2024, as entered from the taxpayer's journal.",
         "Untaxed Measure (I) is the taxable part of a sale on which no tax was",
         "charged: G when H is 0, by the formula G-(H?G). Service charges are",
         "exempt; a sale with a certificate on file is exempt in whole."],
        ["Invoice; Text; width=8",
         "Date; Date; format=mm/dd/yyyy; significance=Transaction Date",
         "Customer; Text; width=32",
         "Description; Text; width=36",
         "Sale Amount; " + money_column,
         "Exempt Amount; " + money_column + "; hideifzero",
         "Taxable Sales; " + money_column + "; round; readonly; formula=E-F",
         "Tax Charged; " + money_column + "; hideifzero",
         "Untaxed|Measure; " + money_column + "; round; readonly; significance=Tax Measure; formula=G-(H?G)",
         "State Code; " + code_column,
         "County Code; " + code_column,
         "City Code; " + code_column,
         "Audit Note; Text; width=32"],
        journal)
    write_source(
        os.path.join(folder, "Lodging Receipts.SCD.txt"),
        "Lodging Receipts Not Reported - Location 0012",
        ["Lodging Receipts: room revenue of the Lake Shore Inn (location 0012) billed",
         "to accounts and left out of the lodgings tax returns, 2022-2024. Room",
         "Revenue (G) is Rooms x Nights x Nightly Rate. The lodgings tax LODG is taxed",
         "through its bracket table on the period's total."],
        ["Folio; Text; width=8",
         "Check-Out; Date; format=mm/dd/yyyy; significance=Transaction Date",
         "Guest or Account; Text; width=36",
         "Booking|Source; Text; width=14",
         "Rooms; Numeric; width=5; decimals=0; total; justify=right",
         "Nights; Numeric; width=6; decimals=0; justify=right",
         "Nightly|Rate; Numeric; width=9; decimals=2; justify=right",
         "Room|Revenue; " + money_column + "; round; readonly; significance=Tax Measure; formula=E*F*G",
         "Tax Code; " + code_column,
         "Location; Text; width=4; significance=Location ID"],
        lodging_receipts(rng))
    write_source(
        os.path.join(folder, "Fixed Asset Purchases.SCD.txt"),
        "Fixed Asset Purchases Without Tax",
        ["Fixed Asset Purchases: furniture, equipment and vehicles the Lake Shore Inn",
         "bought for its own use from vendors that charged no tax, 2022-2024; use",
         "tax is due at the hotel's location. The Category (E) picks the rate",
         "column: General, Machinery or Vehicles."],
        ["Asset No.; Text; width=8",
         "Purchase|Date; Date; format=mm/dd/yyyy; significance=Transaction Date",
         "Vendor; Text; width=32",
         "Description; Text; width=30",
         "Category; Text; width=10; significance=Tax Category",
         "Cost; " + money_column + "; significance=Tax Measure",
         "State Code; " + code_column,
         "County Code; " + code_column,
         "City Code; " + code_column,
         "Vendor|Invoice; Text; width=10"],
        fixed_asset_purchases(rng))
    write_windows_text(os.path.join(folder, "Taxpayer Sales Export.csv"), taxpayer_sales_export(journal))

    business = {
        "Business Name": "Lake Shore Inn",
        "Type of Business": "Hotels and Motels",
        "SIC Code": "7011",
        "Location Address 1": "1200 Harbor Drive",
        "Location Address 2": "Port Halden 00417",
        "Type of Ownership": "LLC/LLP",
        "County Code": "ASHCO",
        "Within City Limits": "Y",
        "City Code": "PTHAL",
        "Audit Status": "In Progress",
        "Date Audit Started": "02/10/2025",
        "Auditor ID 1": "A1047",
        "Auditor Name 1": "Margit Halvorsen",
        "Auditor ID 2": "A1182",
        "Auditor Name 2": "Tobias Wren",
        "Percent 1": "70",
        "Percent 2": "30",
        "Business Category": "Services",
    }
    sales = dict(business, **{
        "Tax Type": "Sales Tax",
        "License Number": "ST-0417-22918",
        "Audit Control Number": "AC-2025-00318",
        "Beginning Period": "01/01/2022",
        "Ending Period": "12/31/2024",
        "Reporting Interval": "Monthly",
        "Schedules Used": "Sales Journal.SCD;Fixed Asset Purchases.SCD",
        "Hours 1": "46",
        "Hours 2": "18",
    })
    lodgings = dict(business, **{
        "Tax Type": "Lodgings Tax",
        "Location ID": "0012",
        "License Number": "LT-0417-0012",
        "Audit Control Number": "AC-2025-00319",
        "Beginning Period": "01/01/2022",
        "Ending Period": "12/31/2024",
        "Reporting Interval": "Quarterly",
        "Schedules Used": "Lodging Receipts.SCD",
        "Hours 1": "22",
        "Hours 2": "6",
    })
    write_taxpayer_ini(os.path.join(folder, "TAXPAYER.INI"), {
        "Taxpayer ID": "4100-382719",
        "Folder ID": "Lakeshore Hospitality",
        "FEIN": "00-4817305",
        "Legal Name": "Lakeshore Hospitality Group LLC",
        "DBA": "Lake Shore Inn",
        "Mailing Address 1": "PO Box 418",
        "Mailing Address 2": "Port Halden 00417",
        "Record Location 1": "1200 Harbor Drive",
        "Record Location 2": "Port Halden 00417",
        "Contact Person": "Renée Castellane",
        "E-Mail": "r.castellane@lakeshore-hospitality.example",
        "Title": "Controller",
        "Telephone": "(555) 555-0142",
        "Fax": "(555) 555-0143",
        "Date Case Started": "02/03/2025",
        "NoLocations": "1",
        "LocalAcctNum": "PH-22817",
        "POA Name": "Hollis & Brandt, CPAs",
        "POA Mailing Address 1": "77 Quarry Lane, Suite 4",
        "POA Mailing Address 2": "Millbrook 00452",
        "POA E-Mail": "d.brandt@hollisbrandt.example",
        "POA Telephone": "(555) 555-0177",
        "POA Fax": "(555) 555-0178",
    }, [("Sales Tax", sales), ("Lodgings Tax/0012", lodgings)])
    write_windows_text(os.path.join(folder, "Notes.TXT"), [
        "02/03/2025 Case assigned. Taxpayer runs the Lake Shore Inn (location 0012), 96 rooms,",
        "restaurant, banquet and meeting rooms, gift shop; off-site catering since 2022.",
        "02/10/2025 Opening conference with Renée Castellane (Controller) and D. Brandt (POA).",
        "Records: sales journal and point-of-sale export, folio reports, fixed asset register.",
        "02/24/2025 Banquet service charges are stated separately on the invoices: allowed as exempt.",
        "Several club and association sales were billed without tax and no certificate;",
        "asked for certificates by 03/14/2025 (see Sales Journal, Audit Note).",
        "03/03/2025 Direct-bill and group folios are missing from the lodgings returns;",
        "scheduled in Lodging Receipts. Port Halden city rate changed 04/01/2022.",
        "03/11/2025 Fixed asset register: no tax paid on out-of-state equipment purchases.",
    ])


# ---------------------------------------------------------------------------
# Prairie Hardware: a hardware store in Tarrow (Bellmere County) with a
# warehouse outside the town.

STORE_CODES = ("STATE", "BELCO", "TARRW")
WAREHOUSE_CODES = ("STATE", "BELCO", "")
PURCHASES = [
    # category, use, description, low, high, vendors
    ("General", "Store supplies", "Shelf labels and price tags", 80, 640,
     ["Signmark Retail Supply", "Brightline Store Fixtures"]),
    ("General", "Store supplies", "Shopping bags and receipt rolls", 120, 900,
     ["Packwell Paper Products"]),
    ("General", "Store supplies", "Cleaning and janitorial supplies", 60, 480,
     ["Clearbrook Janitorial"]),
    ("General", "Taken from inventory", "Paint and sundries - store use", 40, 620, ["Own inventory"]),
    ("General", "Taken from inventory", "Lumber - display construction", 150, 1800, ["Own inventory"]),
    ("General", "Taken from inventory", "Tools given as promotions", 90, 1100, ["Own inventory"]),
    ("General", "Fixtures", "Gondola shelving units", 1400, 7200, ["Brightline Store Fixtures"]),
    ("General", "Fixtures", "Checkout counter", 2200, 5400, ["Brightline Store Fixtures"]),
    ("General", "Equipment", "Computer and POS hardware", 700, 4800, ["Tally Systems Direct"]),
    ("General", "Equipment", "Security camera system", 1600, 6200, ["Watchpoint Security Supply"]),
    ("Machinery", "Equipment", "Paint mixing and tinting machine", 6800, 14500,
     ["Colorforge Equipment"]),
    ("Machinery", "Equipment", "Key cutting machine", 1900, 4200, ["Granite Tool Distributors"]),
    ("Machinery", "Equipment", "Forklift", 18000, 32000, ["Redfern Lift Trucks"]),
    ("Vehicles", "Delivery vehicle", "Delivery truck", 42000, 61000, ["Lakeview Fleet Sales"]),
]


def purchases_without_tax(rng):
    rows = []
    for day in random_days(rng, 250, date(2021, 1, 1), date(2023, 12, 31)):
        weights = [1 if item[0] == "Vehicles" else 2 if item[0] == "Machinery" else 9
                   for item in PURCHASES]
        category, use, description, low, high, vendors = rng.choices(PURCHASES, weights)[0]
        vendor = rng.choice(vendors)
        amount = random_money(rng, low, high)
        freight = Decimal(0) if vendor == "Own inventory" else random_money(rng, 0, 40 + high // 40)
        invoice = ("WD-%04d" % rng.randint(1, 9999) if vendor == "Own inventory"
                   else "%d" % rng.randint(100000, 9999999))
        codes = WAREHOUSE_CODES if rng.random() < 0.2 else STORE_CODES
        contested = "X" if use == "Taken from inventory" and rng.random() < 0.25 else ""
        rows.append([invoice, us_date(day), vendor, description, use, category, amount, freight,
                     amount + freight, codes[0], codes[1], codes[2], contested])
    return rows


def make_prairie(folder):
    rng = random.Random(5251)
    money_column = "Numeric; width=12; decimals=2; commas; total; justify=right"
    code_column = "Text; width=5; significance=Tax Code"
    write_source(
        os.path.join(folder, "Purchases Without Tax.SCD.txt"),
        "Purchases Without Tax 2021-2023",
        ["Purchases Without Tax: supplies, fixtures, equipment and vehicles Prairie",
         "Hardware bought for its own use without paying tax, and goods it took out",
         "of its resale inventory for its own use, 2021-2023. Freight is part of the",
         "taxable cost (I = G + H). Goods kept at the warehouse outside Tarrow bear no",
         "city tax. Contested (M) marks the inventory withdrawals the taxpayer disputes."],
        ["Invoice; Text; width=10",
         "Invoice|Date; Date; format=mm/dd/yyyy; significance=Transaction Date",
         "Vendor; Text; width=30",
         "Description; Text; width=34",
         "Use; Text; width=20",
         "Category; Text; width=10; significance=Tax Category",
         "Amount; " + money_column,
         "Freight; " + money_column + "; hideifzero",
         "Taxable|Cost; " + money_column + "; round; readonly; significance=Tax Measure; formula=G+H",
         "State Code; " + code_column,
         "County Code; " + code_column,
         "City Code; " + code_column,
         "Contested; Check Box; significance=Contested; total"],
        purchases_without_tax(rng))
    write_taxpayer_ini(os.path.join(folder, "TAXPAYER.INI"), {
        "Taxpayer ID": "4100-519046",
        "Folder ID": "Prairie Hardware",
        "FEIN": "00-6290154",
        "Legal Name": "Prairie Hardware & Supply, Inc.",
        "DBA": "Prairie Hardware",
        "Mailing Address 1": "315 Mill Street",
        "Mailing Address 2": "Tarrow 00468",
        "Record Location 1": "315 Mill Street",
        "Record Location 2": "Tarrow 00468",
        "Contact Person": "Walt Brönnimann",
        "E-Mail": "walt@prairiehardware.example",
        "Title": "President",
        "Telephone": "(555) 555-0121",
        "Fax": "(555) 555-0122",
        "Date Case Started": "01/13/2025",
        "NoLocations": "1",
    }, [("Consumers Use Tax", {
        "Tax Type": "Consumers Use Tax",
        "License Number": "CU-0468-10337",
        "Audit Control Number": "AC-2025-00104",
        "Business Name": "Prairie Hardware",
        "Type of Business": "Hardware Stores",
        "SIC Code": "5251",
        "Location Address 1": "315 Mill Street",
        "Location Address 2": "Tarrow 00468",
        "Type of Ownership": "S Corporation",
        "County Code": "BELCO",
        "Within City Limits": "Y",
        "City Code": "TARRW",
        "Beginning Period": "01/01/2021",
        "Ending Period": "12/31/2023",
        "Reporting Interval": "Quarterly",
        "Schedules Used": "Purchases Without Tax.SCD",
        "Audit Status": "Under Supervisory Review",
        "Date Audit Started": "01/20/2025",
        "Auditor ID 1": "A0963",
        "Auditor Name 1": "Joaquín Ferreira",
        "Percent 1": "100",
        "Hours 1": "38",
        "Business Category": "Retail Trade",
    })])
    write_windows_text(os.path.join(folder, "Notes.TXT"), [
        "01/13/2025 Case assigned: consumers use tax, 2021-2023. Store in Tarrow, warehouse",
        "on County Road 9 (Bellmere County, outside the town limits).",
        "01/20/2025 Met Walt Brönnimann (President). Purchase journal and vendor invoices",
        "provided; store-use withdrawals are kept on paper \"WD\" slips.",
        "02/05/2025 Out-of-state vendors charged no tax on fixtures, equipment and the",
        "delivery truck. Freight is billed on the same invoices and is taxable.",
        "02/19/2025 Taxpayer disputes some inventory withdrawals (promotional giveaways);",
        "marked Contested in Purchases Without Tax until the supervisor decides.",
    ])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "Sample Audits")
    for name, make in (("Lakeshore Hospitality.AUD", make_lakeshore),
                       ("Prairie Hardware.AUD", make_prairie)):
        folder = os.path.join(root, name)
        os.makedirs(folder, exist_ok=True)
        make(folder)


if __name__ == "__main__":
    main()
