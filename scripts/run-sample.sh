#!/usr/bin/env bash
# Sets up, builds and shows the shipped sample schedule and the default state tables
# with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh levymarch-cli default_folder

sample="samples/Sales Journal.SCD"
cli=build/cli/levymarch-cli
"$cli" schedule info "$sample"
"$cli" schedule show "$sample" --rows
"$cli" schedule totals "$sample"
"$cli" tables info build/resources/Default
"$cli" schedule show "build/resources/Default/Tax Rates.tab"
