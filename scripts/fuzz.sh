#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for RUNS inputs (default 20000).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20000}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLEVYMARCH_BUILD_FUZZ=ON -DLEVYMARCH_BUILD_TESTS=OFF -DLEVYMARCH_BUILD_BENCH=OFF
# XlsReaderFuzz is built but not run here: FreeXL itself still fails on some
# damaged workbooks within seconds (see fuzz/README.md).
targets=(ScheduleReader DbfReader WorksheetReader DelimitedTextReader ReportFile IniReader MdbReader)
cmake --build build-fuzz -j2 --target "${targets[@]/%/Fuzz}" XlsReaderFuzz

for name in "${targets[@]}"; do
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus"
    echo "== ${name}Fuzz"
    build-fuzz/fuzz/${name}Fuzz -runs="$runs" "$corpus" "fuzz/corpus/$name"
done
