#!/bin/bash
# Fails when a C++ source differs from the committed .clang-format style.
# Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
find platform gridwright letterloom tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | sort -z | xargs -0 clang-format --dry-run --Werror
