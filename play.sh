#!/usr/bin/env bash
# Sets everything up on a Debian machine and starts the game. Options go to the game
# (--windowed plays in a window).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
cd "$root/build/data"
export FONTCONFIG_FILE="$root/data-src/fonts/fonts.conf"
exec "$root/build/bardwyn" "$@"
