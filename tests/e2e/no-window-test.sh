#!/usr/bin/env bash
# The game where no window can be made: without any display (no SDL_VIDEODRIVER named, so SDL
# must not fall back to a driver that shows nothing), and with a GL library that cannot be
# loaded. Each run must end at once with a non-zero exit code and say why on standard error,
# with SDL's reason.
#
# usage: no-window-test.sh GAME DATA_DIR
set -uo pipefail
game=$1
data=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-nowindow-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

failures=0
# name | environment for env | options | text SDL's reason carries
while IFS='|' read -r name environment options reason; do
  status=0
  (cd "$data" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    XDG_CACHE_HOME="$work/home/cache" SDL_AUDIODRIVER=dummy $environment \
    timeout 30 "$game" $options) >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "$name: exit code $status, expected a failure at once"
    failures=$((failures + 1))
  elif ! grep -q "^bardwyn: cannot open the game's window: .*$reason" "$work/err.txt"; then
    echo "$name: standard error does not say why:"
    cat "$work/err.txt"
    failures=$((failures + 1))
  fi
done <<'CASES'
no display, in a window||--windowed|not available
no display, full screen||--play 3|not available
GL library missing|SDL_VIDEODRIVER=offscreen SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1|--windowed|EGL
CASES
exit $((failures > 0))
