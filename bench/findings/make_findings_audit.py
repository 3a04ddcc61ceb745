#!/usr/bin/env python3
"""Writes the benchmark audit of the findings: a program folder with the state
tables of an invented state and an audit folder with five schedules of ROWS rows
each (48 monthly periods, 01/2020-12/2023), all as text sources (NAME.EXT.txt,
the format of resources/README.md) for `levymarch-cli tables compile`.

Every row carries the implicit state code (TaxCodeA) and one or two local codes
(a county code always, a city code in about three rows of five); the local codes
fall into 59 summary groups, the state code into its own: 60 groups. The same
rows, one line per row and code (period, code, measure in cents), go to
slots.csv for the comparison with sqlite3.

Usage: make_findings_audit.py OUT_DIR [ROWS]   (ROWS per schedule, 200000 by default)
Standard library only; a fixed seed, so the same data every time.
"""
import calendar
import os
import random
import sys

STATE = 'CO'
AUDIT_FOLDER = 'Findings Bench.AUD'
SCHEDULES = ['Sales %d.SCD' % n for n in range(1, 6)]
YEARS = range(2020, 2024)
GROUPS = ['G%02d' % n for n in range(1, 60)]
COUNTIES = ['C%03d' % n for n in range(1, 60)]
CITIES = ['Y%03d' % n for n in range(1, 91)]


def group_of(code):
    if code.startswith('C'):
        return GROUPS[int(code[1:]) - 1]
    return GROUPS[(int(code[1:]) - 1) % len(GROUPS)]


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', newline='\n') as out:
        out.write('\n'.join(lines) + '\n')


def state_tables(home):
    rate_rows = ['STATE | 01/01/2015 | State sales tax | STATE | 0.04500',
                 'STATE | 07/01/2022 | State sales tax | STATE | 0.04750']
    for n, code in enumerate(COUNTIES):
        rate_rows.append('%s | 01/01/2015 | County %s | %s | %.5f' % (code, code, group_of(code), 0.005 + n % 5 * 0.0025))
    for n, code in enumerate(CITIES):
        rate_rows.append('%s | 01/01/2015 | City %s | %s | %.5f' % (code, code, group_of(code), 0.01 + n % 4 * 0.0025))
    write(os.path.join(home, 'Tax Rates.tab.txt'), [
        'title: Tax Rates', 'sort: AB',
        'column: Code; Text; width=5; significance=Tax Code',
        'column: Effective; Date; width=10; format=mm/dd/yyyy; significance=Transaction Date',
        'column: Description; Text; width=30',
        'column: Summary|Group; Text; width=5',
        'column: General; Numeric; width=9; decimals=5; significance=Tax Category',
        'rows:'] + rate_rows)
    write(os.path.join(home, 'Summary Groups.tab.txt'), [
        'title: Summary Groups', 'sort: A',
        'column: Group; Text; width=5', 'column: Description; Text; width=40', 'rows:',
        'STATE | State sales tax'] + ['%s | Local group %s' % (g, g) for g in GROUPS])
    write(os.path.join(home, 'Interest Rates.tab.txt'), [
        'title: Interest Rates', 'sort: A',
        'column: Effective; Date; width=10; format=mm/dd/yyyy',
        'column: Annual|Rate; Numeric; width=8; decimals=4',
        'column: Refund Interest; Numeric; width=8; decimals=4', 'rows:'] +
        ['%s | %.4f | %.4f' % (d, r, r - 0.02) for d, r in
         [('01/01/2020', 0.05), ('07/01/2021', 0.055), ('01/01/2023', 0.07), ('01/01/2024', 0.08)]])
    write(os.path.join(home, 'Audit Types.tab.txt'), [
        'title: Audit Types', 'sort: B',
        'column: Type Code; Text; width=5', 'column: Tax Type; Text; width=30',
        'column: Return|Form; Text; width=8', 'column: Due; Text; width=6',
        'column: Pre-1985|Rate; Numeric; width=8; decimals=4', 'column: Account Type; Text; width=5',
        'rows:', 'ST | Sales Tax | ST-100 | 0/20 | 0.0600 | SLS'])
    write(os.path.join(home, 'Tax Code Lookup.tab.txt'), [
        'title: Tax Code Lookup', 'column: Location; Text; width=40', 'column: State Code; Text; width=5', 'rows:'])
    write(os.path.join(home, 'Interest Details.atf.txt'), [
        'title: Interest Details',
        'column: Group; Text; width=5', 'column: Due Date; Date; width=10; format=mm/dd/yyyy',
        'column: Tax Due; Numeric; width=14; decimals=2', 'column: From; Date; width=10; format=mm/dd/yyyy',
        'column: Through; Date; width=10; format=mm/dd/yyyy', 'column: APR; Numeric; width=8; decimals=4',
        'column: Factor; Numeric; width=14; decimals=10', 'column: Days; Numeric; width=5; decimals=0',
        'column: Interest; Numeric; width=12; decimals=2', 'rows:'])


def periods():
    for year in YEARS:
        for month in range(1, 13):
            yield year, month


def audit_folder(audit):
    lines = []
    for year, month in periods():
        end = '%02d/%02d/%d' % (month, calendar.monthrange(year, month)[1], year)
        due = '%02d/20/%d' % (month % 12 + 1, year + month // 12)
        lines.append('%s | %s | %s' % (end, due, due))
    write(os.path.join(audit, 'Sales Tax.PER.txt'), [
        'title: Filing Detail and Penalties',
        'column: Last Day of|Period; Date; width=10; format=mm/dd/yyyy',
        'column: Due Date; Date; width=10; format=mm/dd/yyyy',
        'column: Date Filed; Date; width=10; format=mm/dd/yyyy',
        'column: Negligence %; Numeric; width=8; decimals=2', 'rows:'] + lines)
    general = ['Folder ID=Findings Bench', 'Legal Name=Findings Bench, Inc.']
    fields = ['Tax Type=Sales Tax', 'Location ID=', 'Beginning Period=01/01/2020', 'Ending Period=12/31/2023',
              'Reporting Interval=Monthly', 'Schedules Used=' + ';'.join(SCHEDULES), 'Interest Date=']
    with open(os.path.join(audit, 'TAXPAYER.INI'), 'wb') as out:
        out.write(('\r\n'.join(['[General Information]'] + general + ['', '[Sales Tax]'] + fields) + '\r\n').encode('cp1252'))


def schedules(audit, rows, slots):
    rng = random.Random(20240630)
    months = list(periods())
    slots.write('period,code,cents\n')
    for name in SCHEDULES:
        lines = ['title: %s' % name[:-4], 'category: G', 'taxcodes: STATE',
                 'column: Invoice; Text; width=8',
                 'column: Date; Date; format=mm/dd/yyyy; significance=Transaction Date',
                 'column: Amount; Numeric; width=12; decimals=2; significance=Tax Measure',
                 'column: County; Text; width=5; significance=Tax Code',
                 'column: City; Text; width=5; significance=Tax Code',
                 'rows:']
        for row in range(1, rows + 1):
            year, month = months[rng.randrange(len(months))]
            day = rng.randint(1, calendar.monthrange(year, month)[1])
            cents = rng.randint(1, 500000)
            county = COUNTIES[rng.randrange(len(COUNTIES))]
            city = CITIES[rng.randrange(len(CITIES))] if rng.random() < 0.6 else ''
            lines.append('%d | %02d/%02d/%d | %d.%02d | %s | %s' % (row, month, day, year, cents // 100, cents % 100, county, city))
            period = '%d-%02d' % (year, month)
            for code in ('STATE', county, city):
                if code:
                    slots.write('%s,%s,%d\n' % (period, code, cents))
        write(os.path.join(audit, name + '.txt'), lines)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) == 3 else 200000
    state_tables(os.path.join(out, 'home', STATE))
    audit = os.path.join(out, AUDIT_FOLDER)
    audit_folder(audit)
    with open(os.path.join(out, 'slots.csv'), 'w', newline='\n') as slots:
        schedules(audit, rows, slots)


if __name__ == '__main__':
    main()
