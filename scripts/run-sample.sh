#!/usr/bin/env bash
# Sets up and builds the command-line tool, makes the program folder (default state
# tables and the sample audit folders) and shows the sample data with it.
# The program folder is $LEVYMARCH_HOME, else ~/.local/share/levymarch.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh levymarch-cli default_folder sample_audits

cli=build/cli/levymarch-cli
"$cli" folder list
"$cli" folder show "Lakeshore Hospitality"
"$cli" folder filing-detail "Lakeshore Hospitality" --audit "Sales Tax"
"$cli" findings "Lakeshore Hospitality" --all --interest-date 06/30/2025
"$cli" schedule totals "build/resources/Sample Audits/Lakeshore Hospitality.AUD/Sales Journal.SCD"
"$cli" config get ReportHeading1
"$cli" tables info build/resources/Default
