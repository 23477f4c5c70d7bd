#!/usr/bin/env bash
# Builds and runs every test headless: SDL's offscreen video driver (Mesa GL) and the dummy
# audio driver, so no display, GPU or sound card is needed. Each test carries that
# environment in its ctest properties, so this is plain ctest in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)" "$@"
