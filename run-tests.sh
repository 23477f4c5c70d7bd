#!/usr/bin/env bash
# Builds and runs every test headless: SDL's offscreen video driver (Mesa GL) and the dummy
# audio driver, so no display, GPU or sound card is needed.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/build.sh"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
export FONTCONFIG_FILE="$root/data-src/fonts/fonts.conf"
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)" "$@"
