#!/usr/bin/env bash
# The real executable in a window on its own X server, played with X key events as a person
# would: the splash pages, the main menu, free play, a song, the pause menu, the world map,
# back to the main menu, a new quest's map, and out through Exit, which must end the process with exit code 0.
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
  # Only what this script started, by pid; the game first, and given time to shut down
  # while its display is still there.
  if [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  fi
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
(cd "$work/data" && XDG_CONFIG_HOME="$work/config" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 \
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

# ImageMagick on one thread: its checks are small, and the game needs the processors.
export MAGICK_THREAD_LIMIT=1
mkdir -p "$shots"
rm -f "$shots"/*.png
step=0 previous=""

# A key pressed, held for a few frames and released, then a few frames to act on it.
press() {
  for key in "$@"; do
    xdotool keydown "$key"
    sleep 0.15
    xdotool keyup "$key"
    sleep 0.3
  done
}

# Screenshot of the window after waiting; it must be a picture and differ from the last.
# A slow machine gets a few more seconds: the shot is taken again until it passes.
shot() { # name seconds-to-wait-first
  sleep "$2"
  step=$((step + 1))
  local file problem colours deviation changed
  file=$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")
  for _ in $(seq 10); do
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended before: $1"; cat "$work/game.log"; exit 1; }
    import -window "$window" "$file"
    read -r colours deviation < <(identify -format '%k %[fx:int(1000*standard_deviation)]\n' "$file")
    changed=999999
    if [ -n "$previous" ]; then
      changed=$(compare -metric AE -fuzz 10% "$previous" "$file" null: 2>&1 || true)
      changed=${changed%% *}
      changed=${changed%.*}
    fi
    problem=""
    [ "$colours" -ge 16 ] && [ "$deviation" -ge 20 ] || problem="blank"
    [ "$changed" -ge 2000 ] || problem="${problem:+$problem, }no change since $(basename "$previous")"
    [ -z "$problem" ] && break
    sleep 0.5
  done
  echo "$(basename "$file"): $colours colours, deviation $deviation/1000, $changed pixels changed"
  [ -z "$problem" ] || { echo "$1: $problem"; exit 1; }
  previous=$file
}

# The shot must differ from each of the given earlier shots (not only from the last one).
unlike() { # earlier... shot
  local shot=${*: -1} earlier changed
  for earlier in "${@:1:$#-1}"; do
    changed=$(compare -metric AE -fuzz 10% "$earlier" "$shot" null: 2>&1 || true)
    changed=${changed%% *}
    changed=${changed%.*}
    [ "$changed" -ge 20000 ] || { echo "$(basename "$shot") shows the same as $(basename "$earlier")"; exit 1; }
  done
}

shot studio 1
press a                       # the splash pages leave at Confirm
shot company 1
press a
shot main-menu 2              # after the labels have slid in
press Down Down a             # New Quest, Continue Quest, Free Play
shot difficulty 1
press a                       # Easy
shot free-play-list 1
press Down Down Down a        # the warm-up, fourth on the list
shot loading-page 2.5
press a                       # "Ready? Then play!"
shot song 6                   # the board has grown in and the first notes come down
press Escape
shot pause-menu 0.8
press Down Down a             # Resume, Restart Song, World Map: in free play, its list
shot free-play-list-again 1.2
press s                       # Back
shot main-menu-again 2
press Up Up a                 # from Free Play up to New Quest
shot quest-difficulty 1
press a                       # Easy
shot world-map 2
# The quest's map is a 3D scene with its level markers, not the free-play list.
unlike "$shots/05-free-play-list.png" "$shots/09-free-play-list-again.png" "$previous"
press s                       # Back to the main menu
shot main-menu-last 2
press Up a                    # from New Quest up to Exit, wrapping

status=""
for _ in $(seq 100); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || { echo "the game did not end after Exit"; exit 1; }
game_pid=""
echo "exit code $status"
[ "$status" -eq 0 ] || { cat "$work/game.log"; exit 1; }
echo "xvfb session passed: $step screenshots in $shots"
