#!/usr/bin/env bash
# Replays of the real executable on the test clock. The warm-up song is played by the
# autoplayer and its replay kept; every fourth strum is taken out of it, and that run played
# back (a run with misses; watching keeps no replay of its own). With the result it gave
# written in, played back at two other frame rates, the run with misses must end with that
# very result line. A replay cut short must be refused with a message naming the file.
#
# usage: replay-test.sh GAME DATA_DIR
set -uo pipefail
game=$1
data=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-replay-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
replays="$work/home/data/bardwyn/replays"

# Each run in the smallest window the game opens: what is judged does not depend on it, and the
# software renderer has a fifth of the pixels to fill.
run() { # frame-ms, then the game's options; prints the result line
  local frameMs=$1
  shift
  (cd "$data" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    XDG_CACHE_HOME="$work/home/cache" timeout 280 "$game" --windowed --window-size 320x320 --frame-ms "$frameMs" \
    --quit-after-song "$@" \
    2>>"$work/err.txt" | grep '^result ')
}
fail() { echo "$1"; cat "$work/err.txt"; exit 1; }

played=$(run 16.667 --play 3 --autoplay) || fail "the autoplayer's run gave no result line"
echo "autoplayer: $played"
kept="$replays/Warmup_Easy-easy-last.replay"
[ -s "$kept" ] || fail "no replay kept in $replays"
grep -q '^song chart Assets/Songs/Warmup_Easy.kzb$' "$kept" || fail "the replay names another song"

# Every fourth strum left out: the end line counts the events left.
awk '/^at .* Up$/ { if (++strums % 4 == 0) next } /^end / { print "end " kept; next } /^(at|cast|pause) / { kept++ } { print }' \
  "$kept" >"$work/thinned.replay"
cp "$kept" "$work/autoplayer.replay"
thinned=$(run 16.667 --replay "$work/thinned.replay") || fail "the thinned replay gave no result line"
echo "thinned run: $thinned"
[ "$thinned" != "$played" ] || fail "leaving strums out changed nothing"
cmp -s "$kept" "$work/autoplayer.replay" || fail "watching a replay kept a replay of its own"
hit=$(echo "$thinned" | sed 's/.* hit=\([0-9]*\) missed=\([0-9]*\).*/\1 \2/')
accuracy=$(echo "$hit" | awk '{ printf "%.1f", 100 * $1 / ($1 + $2) }')
sed "s/^result .*/result ${thinned#result } accuracy=$accuracy/" "$work/thinned.replay" >"$work/with-misses.replay"
: >"$work/err.txt"

for frameMs in 33.333 10; do
  again=$(run "$frameMs" --replay "$work/with-misses.replay") || fail "--frame-ms $frameMs: no result line"
  echo "--frame-ms $frameMs: $again"
  [ "$again" = "$thinned" ] || fail "--frame-ms $frameMs played the replay back as '$again', not '$thinned'"
  ! grep -q "the replay recorded" "$work/err.txt" || fail "--frame-ms $frameMs: the result differs from the recorded one"
done

head -c "$(($(wc -c <"$work/with-misses.replay") / 2))" "$work/with-misses.replay" >"$work/cut.replay"
status=0
(cd "$data" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" SDL_VIDEODRIVER=offscreen \
  timeout 60 "$game" --windowed --replay "$work/cut.replay" >/dev/null 2>"$work/cut.txt") || status=$?
[ "$status" -ne 0 ] || fail "a replay cut short was played"
grep -q "cut.replay is damaged" "$work/cut.txt" || { cat "$work/cut.txt"; fail "no message naming the damaged replay"; }
echo "cut short: $(cat "$work/cut.txt")"
