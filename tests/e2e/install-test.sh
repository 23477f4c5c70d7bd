#!/usr/bin/env bash
# The installed game: `cmake --install` into a fresh prefix, then the launcher, twice, as a
# user whose data home is empty. The launcher must mirror the installed data into the
# per-user folder (real folders where the game writes, links to the installed files
# everywhere else) and run the game there; the game is driven by a replay journal from the
# splash pages to the main menu's Exit and must end with exit code 0. The installed files
# must come out unchanged.
#
# usage: install-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-install-XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
data=$prefix/share/bardwyn/data
for file in bin/bardwyn libexec/bardwyn/bardwyn share/applications/bardwyn.desktop \
  share/icons/hicolor/scalable/apps/bardwyn.svg share/bardwyn/fonts.conf \
  share/bardwyn/data/Scripts/Menu.lua; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ -x "$prefix/bin/bardwyn" ] || { echo "the launcher is not executable"; exit 1; }

# The installed tree as the user cannot change it; its listing and contents for later.
chmod -R a-w "$prefix/share/bardwyn"
inventory() { (cd "$prefix" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s | awk '{$2="";print}' \
  && find . -type f -print0 | sort -z | xargs -0 md5sum); }
inventory >"$work/before.txt"

# Both splash pages skipped by Confirm, then Up from "New Quest" wraps to "Exit".
cat >"$work/exit.journal" <<'EOF'
30 A
75 A
150 Up
165 A
EOF

run_launcher() {
  local status=0
  XDG_DATA_HOME=$home XDG_CONFIG_HOME=$home/config SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    timeout 120 "$prefix/bin/bardwyn" --windowed --replay "$work/exit.journal" >"$work/game.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the installed game ended with exit code $status"
    cat "$work/game.log"
    exit 1
  fi
}

run_launcher
user=$home/bardwyn
for folder in "" Assets Assets/Songs; do
  [ -d "$user/$folder" ] && [ ! -L "$user/$folder" ] || { echo "not a real folder: $user/$folder"; exit 1; }
done
for linked in Scripts Assets/Images Assets/Songs/Tavern_Medium.kzb; do
  [ -L "$user/$linked" ] || { echo "not a link to the installed data: $linked"; exit 1; }
  [ "$(readlink -f "$user/$linked")" = "$(readlink -f "$data/$linked")" ] || { echo "wrong link: $linked"; exit 1; }
done

# The game writes beside the charts and in its working folder: both are the user's.
touch "$user/Assets/Songs/written-by-the-game.hss" "$user/Status.sav"

# A second start keeps what is there and mirrors again without complaint.
run_launcher
[ -e "$user/Assets/Songs/written-by-the-game.hss" ] && [ -e "$user/Status.sav" ] ||
  { echo "the second start lost the user's files"; exit 1; }

# Without HOME the launcher takes the user's home from the password database (getent here
# answers with a scratch home, so the real one is never touched), and says what it needs
# when there is none.
fakebin=$work/fakebin pwhome=$work/pwhome
mkdir -p "$fakebin" "$pwhome"
printf '#!/bin/sh\necho "player:x:$(id -u):$(id -g)::%s:/bin/sh"\n' "$pwhome" >"$fakebin/getent"
chmod +x "$fakebin/getent"
env -u HOME -u XDG_DATA_HOME PATH="$fakebin:$PATH" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 120 "$prefix/bin/bardwyn" --windowed --replay "$work/exit.journal" >"$work/nohome.log" 2>&1 ||
  { echo "the launcher failed without HOME:"; cat "$work/nohome.log"; exit 1; }
[ -L "$pwhome/.local/share/bardwyn/Scripts" ] || { echo "without HOME the game did not run in the passwd home"; exit 1; }
printf '#!/bin/sh\nexit 2\n' >"$fakebin/getent"
status=0
env -u HOME -u XDG_DATA_HOME PATH="$fakebin:$PATH" "$prefix/bin/bardwyn" --windowed >"$work/nohome.log" 2>&1 || status=$?
[ "$status" -ne 0 ] && grep -q "set HOME or XDG_DATA_HOME" "$work/nohome.log" ||
  { echo "without HOME or a passwd home the launcher must say what it needs (exit $status):"; cat "$work/nohome.log"; exit 1; }

inventory >"$work/after.txt"
if ! diff -q "$work/before.txt" "$work/after.txt" >/dev/null; then
  echo "the installed files changed:"
  diff "$work/before.txt" "$work/after.txt" | head -20
  exit 1
fi
echo "install test passed"
