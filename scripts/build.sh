#!/usr/bin/env bash
# Configures build/ (program, tests and benchmarks) and builds the named targets, or all.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLEVYMARCH_BUILD_TESTS=ON -DLEVYMARCH_BUILD_BENCH=ON -DLEVYMARCH_BUILD_FUZZ=OFF
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build "${targets[@]}"
