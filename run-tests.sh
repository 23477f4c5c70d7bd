#!/usr/bin/env bash
# Installs the Debian packages it needs, builds and runs every test headless: SDL's offscreen
# video driver (Mesa GL) and the dummy audio driver, so no display, GPU or sound card is
# needed. Each test carries that environment in its ctest properties, so this is plain ctest
# in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/install-deps.sh" # a fresh machine gets the packages first, as play.sh does
"$root/tools/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)" "$@"
