#!/usr/bin/env bash
# The real executable ended in the middle of a song in every way a run can end from outside:
# its X server killed, its X connection closed by another client, its window destroyed by
# another client, SIGTERM and SIGINT. Each must end through the game's own shutdown (battle
# thread stopped before what it steps is freed): exit code 1 and a line on standard error for
# a fault of the display, exit code 0 for a signal, never a crash.
#
# usage: display-loss.sh GAME DATA_DIR FONTS_CONF
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
game=$(absolute "$1") data=$(absolute "$2") fonts=$(absolute "$3")

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-display-loss-XXXXXX")
xvfb_pid="" game_pid=""
cleanup() {
  # Only what this script started, by pid.
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data" "$work/home/cache"
cp -rs "$data/." "$work/data/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
failures=0

# Starts an X server and the game playing the short warm-up song by itself; waits until its
# window is up and the song has been played for a few seconds.
start_song() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
  (cd "$work/data" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 \
    FONTCONFIG_FILE="$fonts" exec "$game" --windowed --play 3 --autoplay) >"$work/game.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Bardwyn' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 6
}

# Waits at most 60 s for the game to end; its exit code.
wait_game() {
  for _ in $(seq 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$game_pid"
  local code=$?
  game_pid=""
  return $code
}

# expect NAME EXIT_CODE STDERR_PATTERN: checks the ended game's code and log.
expect() {
  local name=$1 wanted=$2 pattern=$3 code=$4
  if [ "$code" != "$wanted" ] || { [ -n "$pattern" ] && ! grep -q -- "$pattern" "$work/game.log"; } \
    || grep -qi "AddressSanitizer\|Segmentation\|terminate called" "$work/game.log"; then
    echo "FAIL $name: exit code $code (wanted $wanted), log:"
    cat "$work/game.log"
    failures=$((failures + 1))
  else
    echo "ok   $name: exit code $code"
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

start_song
kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""
wait_game; expect "X server killed" 1 "lost the connection to the X display" $?

start_song
xdotool windowkill "$window"
wait_game; expect "X connection closed by another client" 1 "lost the connection to the X display" $?

start_song
xdotool windowclose "$window"
wait_game; expect "window destroyed by another client" 1 "the X server refused a request" $?

start_song
kill -TERM "$game_pid"
wait_game; expect "SIGTERM" 0 "" $?

start_song
kill -INT "$game_pid"
wait_game; expect "SIGINT" 0 "" $?

[ "$failures" = 0 ]
