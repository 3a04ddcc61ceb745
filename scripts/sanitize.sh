#!/usr/bin/env bash
# Builds the unit tests (and the programs they run) with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan, then runs them as the test command
# does. Any report fails the run: undefined behaviour aborts instead of
# continuing, and leaks are reported at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh

# Light optimisation and line tables only: the reports keep their file and line, the build stays quick.
flags="-O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DLEVYMARCH_BUILD_TESTS=ON -DLEVYMARCH_BUILD_BENCH=OFF -DLEVYMARCH_BUILD_FUZZ=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
# The same options for the test discovery at build time and for the run.
export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --build build-asan -j2 --target core_tests gui_tests

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j2 "$@"
