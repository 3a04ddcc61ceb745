#!/usr/bin/env bash
# Sets up, builds and shows the shipped sample schedule with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh levymarch-cli

sample="samples/Sales Journal.SCD"
cli=build/cli/levymarch-cli
"$cli" schedule info "$sample"
"$cli" schedule show "$sample" --rows
"$cli" schedule totals "$sample"
