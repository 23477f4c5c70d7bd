#!/usr/bin/env bash
# Builds the game, its data and the unit and GL tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs them (the end-to-end tests are left
# to the normal build: they play whole songs, which takes minutes under the sanitizers).
# Leaks inside fontconfig and Mesa are suppressed (tools/sanitizers/lsan.supp); any other
# leak, memory error or undefined behaviour fails its test. Options go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBARDWYN_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build "$root/build-asan" -j"$(nproc)" --target bardwyn_tests bardwyn_e2e data
ctest --test-dir "$root/build-asan" --output-on-failure -j"$(nproc)" -LE 'e2e|whole' "$@"
