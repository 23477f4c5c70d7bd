#!/usr/bin/env bash
# Builds the unit and GL tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them (the end-to-end tests are left to the normal build: they play
# whole songs, which takes minutes under the sanitizers). Leaks inside fontconfig and Mesa are
# suppressed (tools/sanitizers/lsan.supp); any other leak, memory error or undefined behaviour
# fails its test. Options go to ctest.
#
# Only the test binary is built, at -O1 with line tables (enough for the sanitizers' reports,
# and quicker to compile than the normal build's -O2 -g), and it reads the normal build's
# asset pack: the pack is the same whatever the generator was compiled with. JOBS sets the
# number of jobs (all processors by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build" "${launcher[@]}" >/dev/null
cmake --build "$root/build" -j"$jobs" --target data
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DBARDWYN_SANITIZE=ON -DBARDWYN_BUILD_DATA=OFF -DBARDWYN_DATA_DIR="$root/build/data" "${launcher[@]}" >/dev/null
cmake --build "$root/build-asan" -j"$jobs" --target bardwyn_tests
# The end-to-end binary is not built here: its placeholder entry is left out with it.
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -LE 'e2e|whole' -E '_NOT_BUILT$' "$@"
