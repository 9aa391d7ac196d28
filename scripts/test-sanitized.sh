#!/bin/bash
# Builds the model test programs (readers, writers, fuzz rounds and damaged
# files; no widget tests) with AddressSanitizer and UBSan into build-asan/
# (or $ASAN_BUILD_DIR) and runs them, so that a memory fault in a reader
# fails the run: without the sanitizers the fuzz rounds only show that
# nothing crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}

# Named by test program: each brings in the libraries it tests, however the
# sources are split into libraries.
programs=(test_platform test_gw_core test_gw_words test_gw_clues test_gw_output test_ll_core)

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWP_SANITIZE=ON "$@"
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${programs[@]}"

export QT_QPA_PLATFORM=offscreen
# Leaks are not what this run looks for (Qt keeps some until exit), and
# the leak checker cannot run everywhere CI does.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for program in "${programs[@]}"; do
    echo "== $program under AddressSanitizer and UBSan"
    "$BUILD_DIR/bin/$program" --gtest_brief=1 || failed+=("$program")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed under the sanitizers: ${failed[*]}" >&2
    exit 1
fi
