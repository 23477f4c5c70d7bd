#!/usr/bin/env bash
# The real executable in a window on its own X server, played with X key events as a person
# would: the splash pages, the main menu, free play, a song, the pause menu, the world map,
# back to the main menu and out through Exit, which must end the process with exit code 0.
# A screenshot of the window is taken at every step; each must show a picture (not one flat
# colour) and differ from the one before, which shows the keys did what they should.
#
# usage: xvfb-session.sh GAME DATA_DIR FONTS_CONF SHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
game=$(absolute "$1") data=$(absolute "$2") fonts=$(absolute "$3") shots=$4

for tool in Xvfb xdotool import identify compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-xvfb-XXXXXX")
xvfb_pid="" game_pid=""
cleanup() {
  # Only what this script started, by pid.
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display itself and writes its number once it takes clients.
# The screen is larger than the 800 by 600 window at (300, 150), so all of it is visible.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# A private mirror of the data (real folders, links to the files): the game writes its
# saves and high scores there, never into the build's data.
mkdir "$work/data"
cp -rs "$data/." "$work/data/"

# llvmpipe on one thread: the game runs in real time here and draws as fast as it can.
(cd "$work/data" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 \
  FONTCONFIG_FILE="$fonts" exec "$game" --windowed) >"$work/game.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^Bardwyn' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || { echo "the game ended at start-up"; cat "$work/game.log"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no game window"; exit 1; }
xdotool mousemove --window "$window" 400 300
xdotool windowfocus --sync "$window" 2>/dev/null || true

mkdir -p "$shots"
rm -f "$shots"/*.png
step=0 previous=""

# A key pressed, held for a few frames and released, then a few frames to act on it.
press() {
  for key in "$@"; do
    xdotool keydown "$key"
    sleep 0.15
    xdotool keyup "$key"
    sleep 0.35
  done
}

# Screenshot of the window after waiting; it must be a picture and differ from the last.
shot() { # name seconds-to-wait-first
  sleep "$2"
  kill -0 "$game_pid" 2>/dev/null || { echo "the game ended before: $1"; cat "$work/game.log"; exit 1; }
  step=$((step + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")
  import -window "$window" "$file"
  local colours deviation
  colours=$(identify -format '%k' "$file")
  deviation=$(identify -format '%[fx:int(1000*standard_deviation)]' "$file")
  echo "$(basename "$file"): $colours colours, deviation $deviation/1000"
  if [ "$colours" -lt 16 ] || [ "$deviation" -lt 20 ]; then
    echo "blank screenshot: $file"
    exit 1
  fi
  if [ -n "$previous" ]; then
    local changed
    changed=$(compare -metric AE -fuzz 10% "$previous" "$file" null: 2>&1 || true)
    changed=${changed%% *}
    echo "  $changed pixels changed"
    if [ "${changed%.*}" -lt 2000 ]; then
      echo "nothing changed since $(basename "$previous")"
      exit 1
    fi
  fi
  previous=$file
}

shot studio 1.5
press a                       # the splash pages leave at Confirm
shot company 1.5
press a
shot main-menu 2.5            # after the labels have slid in
press Down Down a             # New Quest, Continue Quest, Free Play
shot difficulty 1.5
press a                       # Easy
shot free-play-list 1.5
press Down Down Down a        # the warm-up, fourth on the list
shot loading-page 4
press a                       # "Ready? Then play!"
shot song 7
press Escape
shot pause-menu 1
press Down Down a             # Resume, Restart Song, World Map
shot world-map 2
press s                       # Back
shot main-menu-again 2.5
press Up Up Up a              # from Free Play up to Exit, wrapping over New Quest

status=""
for _ in $(seq 100); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
game_pid_done=$game_pid
game_pid=""
[ -n "$status" ] || { echo "the game did not end after Exit"; game_pid=$game_pid_done; exit 1; }
echo "exit code $status"
[ "$status" -eq 0 ] || { cat "$work/game.log"; exit 1; }
echo "xvfb session passed: $step screenshots in $shots"
