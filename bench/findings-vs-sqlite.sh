#!/usr/bin/env bash
# Times `levymarch-cli findings` on a generated audit of five schedules of
# 200,000 rows each (48 monthly periods, the state code and one or two local
# codes per row, 60 summary groups) beside sqlite3 summing the same rows by
# period and tax code from an in-memory table, and checks that the two sums
# agree to the cent with the measures the findings print per key and period.
#
#   bench/findings-vs-sqlite.sh [--cli PATH] [--runs N] [--rows N]
#
# --cli   the levymarch-cli to time (default build-release/cli/levymarch-cli);
#         this script builds nothing: make an optimised build first with
#           cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEVYMARCH_BUILD_TESTS=OFF
#           ninja -C build-release -j2 levymarch-cli
# --runs  runs of each timed command, the median is shown (default 5)
# --rows  rows per schedule (default 200000)
# Needs python3 and sqlite3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="$root/build-release/cli/levymarch-cli"
runs=5
rows=200000
while [ $# -gt 0 ]; do
    case "$1" in
        --cli) cli="$2"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --rows) rows="$2"; shift 2 ;;
        *) sed -n '2,17p' "$0"; exit 2 ;;
    esac
done
if [ ! -x "$cli" ]; then
    echo "No levymarch-cli at $cli. Build it first:"
    echo "  cmake -S \"$root\" -B \"$root/build-release\" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEVYMARCH_BUILD_TESTS=OFF"
    echo "  ninja -C \"$root/build-release\" -j2 levymarch-cli"
    exit 1
fi
for tool in python3 sqlite3; do
    command -v "$tool" > /dev/null || { echo "$tool is needed (apt-get install $tool)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
audit="$work/Findings Bench.AUD"
interest_date=06/30/2024

echo "Generating the audit: 5 schedules of $rows rows ..."
python3 "$root/bench/findings/make_findings_audit.py" "$work" "$rows"
echo "Compiling the tables, schedules and filing detail ..."
find "$work" -name '*.*.txt' -print0 \
    | xargs -0 -P 2 -I{} sh -c '"$1" --home "$2" tables compile "$3" "${3%.txt}" > /dev/null' _ "$cli" "$work/compile-home" {}
find "$audit" -name '*.txt' -delete

# sqlite3: the rows as (period, code, cents), one line per row and code; the
# GROUP BY alone is timed, RUNS times in one session.
{
    echo "CREATE TABLE slots(period TEXT, code TEXT, cents INTEGER);"
    echo ".import --csv --skip 1 $work/slots.csv slots"
    echo ".timer on"
    echo ".output $work/sqlite-sums.txt"
    for ((i = 0; i < runs; i++)); do
        echo "SELECT period, code, SUM(cents) FROM slots GROUP BY period, code;"
        echo ".output /dev/null"
    done
} > "$work/sqlite.sql"
echo "Loading $(($(wc -l < "$work/slots.csv") - 1)) rows into sqlite3 and summing them $runs times ..."
sqlite3 :memory: < "$work/sqlite.sql" | grep '^Run Time' > "$work/sqlite-times.txt"

# levymarch-cli findings, RUNS times; bash's time gives wall and CPU seconds.
echo "Running levymarch-cli findings $runs times ..."
TIMEFORMAT='%R %U %S'
: > "$work/findings-times.txt"
for ((i = 0; i < runs; i++)); do
    if ! { time "$cli" --home "$work/home" --state CO findings "$audit" --interest-date "$interest_date" \
              > "$work/findings.json" 2> "$work/findings.err"; } 2>> "$work/findings-times.txt"; then
        echo "levymarch-cli findings failed:"
        cat "$work/findings.err"
        exit 1
    fi
done

python3 - "$work" <<'PY'
import json, statistics, sys
from decimal import Decimal
work = sys.argv[1]

sqlite = {}
for line in open(work + '/sqlite-sums.txt'):
    period, code, cents = line.strip().split('|')
    sqlite[(period, code)] = int(cents)
printed = json.load(open(work + '/findings.json'))['audits'][0]
periods = ['%s-%s' % (p[6:10], p[0:2]) for p in printed['periods']]
engine = {}
for key in printed['keys']:
    for period, cell in zip(periods, key['periods']):
        cents = int(Decimal(cell['measure']) * 100)
        if cents:
            engine[(period, key['key'].strip())] = engine.get((period, key['key'].strip()), 0) + cents
differ = sorted(k for k in set(sqlite) | set(engine) if sqlite.get(k) != engine.get(k))
for k in differ[:10]:
    print('  differs: period %s code %s: sqlite3 %s, findings %s' % (k[0], k[1], sqlite.get(k), engine.get(k)))

def runtimes(lines):
    wall, cpu = [], []
    for fields in lines:
        wall.append(float(fields[0]))
        cpu.append(float(fields[1]) + float(fields[2]))
    return statistics.median(wall), statistics.median(cpu)

sq = runtimes([(l.split()[3], l.split()[5], l.split()[7]) for l in open(work + '/sqlite-times.txt')])
lm = runtimes([l.split() for l in open(work + '/findings-times.txt') if l.strip()])
print()
print('%-52s %9s %9s' % ('median of the runs', 'wall s', 'cpu s'))
print('%-52s %9.3f %9.3f' % ('sqlite3: SELECT period, code, SUM(cents) GROUP BY', sq[0], sq[1]))
print('%-52s %9.3f %9.3f' % ('levymarch-cli findings (whole run, loading included)', lm[0], lm[1]))
print('%-52s %9.2f %9.2f' % ('sqlite3 / findings', sq[0] / lm[0] if lm[0] else 0, sq[1] / lm[1] if lm[1] else 0))
print()
if differ:
    print('SUMS DIFFER in %d of %d period/code cells' % (len(differ), len(set(sqlite) | set(engine))))
    sys.exit(1)
print('sums agree to the cent: %d period/code cells' % len(sqlite))
PY
