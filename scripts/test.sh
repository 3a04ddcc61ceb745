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

# The user's program folder, as the program finds it: no test may read or write
# it (every test program runs in folders of its own), so its listing is the
# same after the unit tests as before.
data_home="${XDG_DATA_HOME:-}"
[[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
program_folder="${LEVYMARCH_HOME:-$data_home/levymarch}"
list_program_folder() {
    if [ -e "$program_folder" ]; then
        find "$program_folder" -printf '%p\t%s\t%T@\n' | LC_ALL=C sort
    else
        echo "(no program folder)"
    fi
}

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=offscreen
before=$(list_program_folder)
status=0
ctest --test-dir build --output-on-failure -j2 || status=$?
after=$(list_program_folder)
rm -rf "$runtime"
if [ "$before" != "$after" ]; then
    echo "The unit tests changed the program folder $program_folder (< before, > after):"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
fi
exit "$status"
