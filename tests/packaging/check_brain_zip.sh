#!/usr/bin/env bash
# Unpacks the tournament brain's zip into ROOT and checks what a tournament organiser gets:
# pbrain-tirrel.exe and LICENSE.txt at the top of the zip, no folder, the program the same
# bytes as the game zip's (which the other zip checks play under Wine).
# Usage: check_brain_zip.sh ZIP ROOT GAME_ZIP_BRAIN
set -euo pipefail
zip=$1 root=$2 game_zip_brain=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -f "$zip" ]] || fail "no zip file $zip (tools/package makes it)"
rm -rf "$root"
unzip -q "$zip" -d "$root"

listing=$(cd "$root" && find . -mindepth 1 | sort | tr '\n' ' ')
expected="./LICENSE.txt ./pbrain-tirrel.exe "
[[ "$listing" == "$expected" ]] || fail "the zip holds $listing, not $expected"
cmp -s "$root/pbrain-tirrel.exe" "$game_zip_brain" || fail "pbrain-tirrel.exe differs from the game zip's"
cmp -s <(tr -d '\r' <"$root/LICENSE.txt") "$(dirname "$0")/../../LICENSE" || fail "LICENSE.txt is not LICENSE"
