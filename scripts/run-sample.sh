#!/usr/bin/env bash
# Sets up and builds the command-line tool and the workbench, makes the program folder
# (default state tables and the sample audit folders), shows the sample data with the
# command-line tool and then opens the workbench on it: on the screen when there is one,
# else as a picture of the window (build/levymarch-sample.png).
# The program folder is $LEVYMARCH_HOME, else ~/.local/share/levymarch.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh levymarch-cli levymarch default_folder sample_audits

cli=build/cli/levymarch-cli
"$cli" folder list
"$cli" folder show "Lakeshore Hospitality"
"$cli" folder filing-detail "Lakeshore Hospitality" --audit "Sales Tax"
"$cli" findings "Lakeshore Hospitality" --all --interest-date 06/30/2025
"$cli" report "Lakeshore Hospitality" --audit "Sales Tax" --interest-date 06/30/2025 --out build/sample-report.pdf
echo "The reports of the sample audit \"Sales Tax\" are in build/sample-report.pdf"
"$cli" schedule totals "build/resources/Sample Audits/Lakeshore Hospitality.AUD/Sales Journal.SCD"
"$cli" config get ReportHeading1
"$cli" tables info build/resources/Default

home="${LEVYMARCH_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/levymarch}"
schedule="$home/Sample Audits/Lakeshore Hospitality.AUD/Sales Journal.SCD"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/app/levymarch "$schedule"
fi
QT_QPA_PLATFORM=offscreen build/app/levymarch --screenshot build/levymarch-sample.png "$schedule"
echo "No display: the workbench's window is pictured in build/levymarch-sample.png"
