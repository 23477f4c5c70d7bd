#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` in the build folder makes a .deb that holds the game, its
# data, the launcher, the desktop entry, the icon and the AppStream metainfo, and declares the
# packages it needs; unpacked into a scratch root, its launcher starts the game, which is
# driven from the splash pages to the main menu's Exit and must end with exit code 0.
#
# usage: deb-test.sh BUILD_DIR CPACK
set -euo pipefail
build=$(cd "$1" && pwd) cpack=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Uncompressed: the test checks what the package holds, and compressing the data costs most of its time.
(cd "$build" && "$cpack" -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=none -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { echo "cpack failed:"; tail -20 "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/bardwyn_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"

for file in usr/bin/bardwyn usr/libexec/bardwyn/bardwyn usr/share/applications/bardwyn.desktop \
  usr/share/icons/hicolor/scalable/apps/bardwyn.svg usr/share/metainfo/io.github.bardwyn.Bardwyn.metainfo.xml \
  usr/share/bardwyn/fonts.conf usr/share/bardwyn/data/Scripts/Menu.lua; do
  grep -qx "./$file" "$work/contents.txt" || { echo "not in the package: $file"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libsdl2-mixer-2.0-0 liblua5.1-0 libfreetype6 libfontconfig1 libgl1 \
  libgl1-mesa-dri fonts-dejavu-core; do
  case ", $depends," in
    *", $package"[\ ,]*) ;;
    *) echo "the package does not depend on $package: $depends"; exit 1 ;;
  esac
done
if command -v appstreamcli >/dev/null; then
  dpkg-deb --fsys-tarfile "$deb" | tar -x -O ./usr/share/metainfo/io.github.bardwyn.Bardwyn.metainfo.xml \
    >"$work/metainfo.xml"
  appstreamcli validate --no-net "$work/metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { echo "the metainfo does not validate:"; cat "$work/appstream.log"; exit 1; }
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
cat >"$work/exit.journal" <<'JOURNAL'
30 A
75 A
150 Up
165 A
JOURNAL
status=0
HOME=$work/home XDG_DATA_HOME=$work/home/data SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 120 "$root/usr/bin/bardwyn" --windowed --replay "$work/exit.journal" >"$work/game.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "the packaged game ended with exit code $status"; cat "$work/game.log"; exit 1; }
[ -L "$work/home/data/bardwyn/Scripts" ] || { echo "the launcher did not set up the per-user folder"; exit 1; }
echo "deb test passed: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
