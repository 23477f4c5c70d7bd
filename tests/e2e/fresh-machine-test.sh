#!/usr/bin/env bash
# The README's test command on a fresh Debian machine: run-tests.sh must install the packages
# of tools/packages.txt before it configures anything. Played with stand-ins on PATH: a
# package database where nothing is installed, an apt-get and a sudo that only write down
# what they were asked, and a cmake that writes down that it ran and stops the script.
#
# usage: fresh-machine-test.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/bardwyn-fresh-XXXXXX")
trap 'rm -rf "$work"' EXIT
bin=$work/bin log=$work/calls.log
mkdir "$bin"
stand_in() { printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
stand_in dpkg-query 'exit 1'
stand_in sudo 'exec "$@"'
stand_in apt-get "echo \"apt-get \$*\" >>'$log'"
stand_in cmake "echo cmake >>'$log'; exit 3"
stand_in ctest "echo ctest >>'$log'; exit 3"

status=0
PATH="$bin:$PATH" "$source/run-tests.sh" >"$work/out.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { echo "run-tests.sh went on past the stand-in cmake"; exit 1; }
[ -s "$log" ] || { echo "run-tests.sh ran nothing:"; cat "$work/out.log"; exit 1; }
first=$(head -n1 "$log")
case "$first" in
  "apt-get update"*) ;;
  *) echo "the first thing run-tests.sh did was '$first', not installing the packages"; cat "$log"; exit 1 ;;
esac
install=$(grep '^apt-get .*install' "$log" || true)
[ -n "$install" ] || { echo "no apt-get install before the build"; cat "$log"; exit 1; }
while read -r package; do
  case " $install " in
    *" $package "*) ;;
    *) echo "not installed on a fresh machine: $package"; exit 1 ;;
  esac
done < <(grep -v -E '^\s*(#|$)' "$source/tools/packages.txt")
grep -qx cmake "$log" || { echo "the build did not follow the installation"; cat "$log"; exit 1; }
echo "fresh machine test passed"
