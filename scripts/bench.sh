#!/bin/sh
# Builds the benchmarks optimised in build-release and runs the schedule, the
# INI file, the export, the grid, the report file, report printer and report benchmarks; arguments go to each (for example --benchmark_filter=Sort).
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEVYMARCH_BUILD_TESTS=OFF
ninja -C "$root/build-release" -j2 schedule_bench ini_bench export_bench grid_bench report_file_bench report_printer_bench report_bench
"$root/build-release/bench/schedule_bench" "$@"
"$root/build-release/bench/ini_bench" "$@"
"$root/build-release/bench/export_bench" "$@"
QT_QPA_PLATFORM=offscreen "$root/build-release/bench/grid_bench" "$@"
QT_QPA_PLATFORM=offscreen "$root/build-release/bench/report_file_bench" "$@"
QT_QPA_PLATFORM=offscreen "$root/build-release/bench/report_printer_bench" "$@"
QT_QPA_PLATFORM=offscreen "$root/build-release/bench/report_bench" "$@"
