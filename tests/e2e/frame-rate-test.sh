#!/usr/bin/env bash
# The warm-up song played whole by the autoplayer on the test clock at 30, 60 and 144 frames a
# second: every run must hit and miss the same notes and score within 1 % of the others, so
# what a player scores never depends on the machine's frame rate.
#
# usage: frame-rate-test.sh GAME DATA_DIR
set -uo pipefail
game=$1
data=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-framerate-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

# The smallest window the game opens: the notes judged do not depend on it, and the software
# renderer has a fifth of the pixels to fill.
results=()
for frameMs in 33.333 16.667 6.944; do
  line=$(cd "$data" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    XDG_CACHE_HOME="$work/home/cache" timeout 280 "$game" --windowed --window-size 320x320 --play 3 --autoplay \
    --frame-ms "$frameMs" --quit-after-song 2>"$work/err.txt" | grep '^result ')
  if [ -z "$line" ]; then
    echo "--frame-ms $frameMs: no result line"
    cat "$work/err.txt"
    exit 1
  fi
  echo "--frame-ms $frameMs: $line"
  results+=("$line")
done

field() { sed -n "s/.* $1=\([0-9-]*\).*/\1/p" <<<"$2"; }
first=${results[0]}
failures=0
for line in "${results[@]:1}"; do
  for name in hit missed; do
    if [ "$(field "$name" "$line")" != "$(field "$name" "$first")" ]; then
      echo "$name differs: '$line' against '$first'"
      failures=$((failures + 1))
    fi
  done
  a=$(field score "$first"); b=$(field score "$line")
  diff=$((a > b ? a - b : b - a))
  if [ "$a" -le 0 ] || [ $((diff * 100)) -gt "$a" ]; then
    echo "scores differ by more than 1 %: $a and $b"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
