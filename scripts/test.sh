#!/bin/bash
# Sets up a fresh Debian 12 machine, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# CI holds the build to no compiler warnings; elsewhere they only show.
werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
bash scripts/build.sh -DWP_WERROR=$werror
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
# The model's tests once more under AddressSanitizer and UBSan.
bash scripts/test-sanitized.sh
