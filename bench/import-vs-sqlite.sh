#!/usr/bin/env bash
# Times `levymarch-cli import` of a generated 200,000-row, 12-field CSV beside
# sqlite3's own CSV import of the same file, and `levymarch-cli export` of the
# imported schedule. Each figure is the median of RUNS runs (default 5).
# Uses the optimised build in build-release (as scripts/bench.sh makes it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-5}
rows=200000

cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEVYMARCH_BUILD_TESTS=OFF > /dev/null
ninja -C "$root/build-release" -j2 levymarch-cli > /dev/null
cli="$root/build-release/cli/levymarch-cli"
command -v sqlite3 > /dev/null || { echo "sqlite3 is needed (apt-get install sqlite3)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
csv="$work/sales.csv"

# Invoice, date, customer (every seventh one quoted with a comma), address, city,
# state, tax code, quantity, unit price, amount, tax, exempt flag.
awk -v rows="$rows" 'BEGIN {
    srand(42);
    print "Invoice,Date,Customer,Address,City,State,TaxCode,Qty,UnitPrice,Amount,Tax,Exempt";
    split("ST CTY TRN EXM", codes, " ");
    for (i = 1; i <= rows; i++) {
        qty = int(rand() * 50) + 1;
        price = int(rand() * 100000) / 100;
        amount = qty * price;
        customer = (i % 7 == 0) ? sprintf("\"Customer %d, Inc.\"", i % 5000) : sprintf("Customer %d", i % 5000);
        printf "%d,%02d/%02d/20%02d,%s,%d Main Street,Springfield,IL,%s,%d,%.2f,%.2f,%.2f,%s\n",
            100000 + i, i % 12 + 1, i % 28 + 1, 20 + i % 5, customer, i % 9000, codes[i % 4 + 1],
            qty, price, amount, amount * 0.0625, (i % 10 == 0) ? "Y" : "N";
    }
}' > "$csv"
echo "CSV: $rows rows, 12 fields, $(du -h "$csv" | cut -f1)"

# The median wall time, in seconds, of running the command RUNS times.
median() {
    local times=()
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s.%N)
        "$@" > /dev/null
        end=$(date +%s.%N)
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'
}

schedule="$work/sales.SCD"
import_time=$(median "$cli" import "$csv" "$schedule")
sqlite_time=$(median sqlite3 :memory: ".import --csv $csv sales")
csv_export_time=$(median "$cli" export "$schedule" "$work/out.csv")
echo "rows in the schedule: $("$cli" schedule info "$schedule" | grep -m1 '"RowCount"' | tr -dc 0-9)"

printf '%-44s %8s s\n' "levymarch-cli import (csv -> schedule)" "$import_time"
printf '%-44s %8s s\n' "sqlite3 :memory: .import --csv" "$sqlite_time"
printf '%-44s %8s s\n' "levymarch-cli export (schedule -> csv)" "$csv_export_time"
if "$cli" export "$schedule" "$work/out.xls" > /dev/null 2>&1; then
    printf '%-44s %8s s\n' "levymarch-cli export (schedule -> xls)" "$(median "$cli" export "$schedule" "$work/out.xls")"
else
    echo "levymarch-cli export to xls: not available in this build, skipped"
fi
