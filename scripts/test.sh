#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a short run of each fuzz target, then the unit tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh

log=build/fuzz.log
if scripts/fuzz.sh 20000 > "$log" 2>&1; then
    grep -E '^(== |Done [0-9]+ runs)' "$log" | paste -d' ' - - | sed 's/^== /fuzz: /'
else
    tail -n 60 "$log"
    echo "fuzz: FAILED (full log in $log)"
    exit 1
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
