#!/usr/bin/env python3
# Writes the TAXPAYER.INI fixtures byte by byte (see README.md).
TAXPAYER = ["Taxpayer ID", "Folder ID", "FEIN", "Legal Name", "DBA", "Mailing Address 1",
            "Mailing Address 2", "Record Location 1", "Record Location 2", "Contact Person", "E-Mail",
            "Title", "Telephone", "Fax", "Date Case Started", "Date Case Completed", "Taxpayer 1",
            "Taxpayer 2", "Taxpayer 3", "Taxpayer 4", "Taxpayer 5", "NoLocations", "LocalAcctNum",
            "POA Name", "POA Mailing Address 1", "POA Mailing Address 2", "POA E-Mail", "POA Telephone",
            "POA Fax", "Entity ID", "Reports Printed", "Total Tax", "Total Interest", "Total Penalty",
            "Total Due"]
AUDIT = ["Tax Type", "Location ID", "License Number", "Audit Control Number", "Business Name",
         "Type of Business", "SIC Code", "Location Address 1", "Location Address 2", "Type of Ownership",
         "Ownership Other", "County Code", "Within City Limits", "City Code", "Beginning Period",
         "Ending Period", "Reporting Interval", "Schedules Used", "Audit Status", "Date Audit Started",
         "Date Audit Completed", "Auditor ID 1", "Auditor Name 1", "Auditor ID 2", "Auditor Name 2",
         "Auditor ID 3", "Auditor Name 3", "Interest Date", "Report Date", "Tax", "Penalty", "Interest",
         "Total", "Audit 1", "Audit 2", "Audit 3", "Audit 4", "Audit 5", "Percent 1", "Hours 1",
         "Percent 2", "Hours 2", "Percent 3", "Hours 3", "Business Category"]
assert len(TAXPAYER) == 35 and len(AUDIT) == 45

# As another program might leave it: sections out of order, keys in odd case and
# order, a key no field has, blanks around "=", a comment.
ODD = (
    "; kept by hand\r\n"
    "[Sales Tax]\r\n"
    "tax type=Sales Tax\r\n"
    "Ending Period = 12/31/2024\r\n"
    "Beginning Period=01/01/2022\r\n"
    "Reporting Interval=Monthly\r\n"
    "TAX=1,234.50\r\n"
    "\r\n"
    "[general information]\r\n"
    "legal NAME=Caf\u00e9 R\u00e9sum\u00e9 LLC\r\n"
    "Taxpayer ID=104-22-9981\r\n"
    "Folder ID=Cafe\r\n"
    "DBA=Le Caf\u00e9\r\n"
    "Favourite Colour=teal\r\n"
    "Mailing Address 1=12 Rue de l'\u00c9cole\r\n"
    "\r\n"
    "[TPT/0012]\r\n"
    "Location ID=0012\r\n"
    "Tax Type=TPT\r\n"
    "Business Name=Caf\u00e9 \u2013 Downtown\r\n"
    "Within City Limits=Y\r\n"
)

def section(name, keys, values):
    return "[" + name + "]\r\n" + "".join(k + "=" + values.get(k, "") + "\r\n" for k in keys)

EXPECTED = "\r\n".join([
    section("General Information", TAXPAYER, {
        "Taxpayer ID": "104-22-9981", "Folder ID": "Cafe", "Legal Name": "Caf\u00e9 R\u00e9sum\u00e9 LLC",
        "DBA": "Le Caf\u00e9", "Mailing Address 1": "12 Rue de l'\u00c9cole"}),
    section("Sales Tax", AUDIT, {
        "Tax Type": "Sales Tax", "Beginning Period": "01/01/2022", "Ending Period": "12/31/2024",
        "Reporting Interval": "Monthly", "Tax": "1,234.50"}),
    section("TPT/0012", AUDIT, {
        "Tax Type": "TPT", "Location ID": "0012", "Business Name": "Caf\u00e9 \u2013 Downtown",
        "Within City Limits": "Y"}),
])

open("odd-taxpayer.ini", "wb").write(ODD.encode("cp1252"))
open("odd-taxpayer-saved.ini", "wb").write(EXPECTED.encode("cp1252"))

# Temporary files of a save cut short, as a kill during an older save left them:
# inside the last audit's section (after its "Business Name" line), exactly at
# the end of the first audit's section (every line whole, the last audit
# missing), and inside a line of the taxpayer section.
saved = EXPECTED.encode("cp1252")
inside = saved.index("Business Name=".encode("cp1252"), saved.index(b"[TPT/0012]"))
open("cut-in-audit.ini", "wb").write(saved[:saved.index(b"\r\n", inside) + 2])
open("cut-at-section.ini", "wb").write(saved[:saved.index(b"\r\n[TPT/0012]") + 2])
open("cut-in-line.ini", "wb").write(saved[:saved.index(b"Legal Name=") + 8])
