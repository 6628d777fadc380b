#!/usr/bin/env bash
# Unpacks the browser zip into ROOT and checks what a web server is given: one folder holding
# the page (index.html, which servers show at the folder's address, the same page as
# tirrel.html, tirrel.js, tirrel.wasm: the very files of the browser build that the browser
# tests play), what lets it install and play offline (manifest.json, icon-192.png,
# icon-512.png, icon-maskable-512.png, service-worker.js) and LICENSE.txt.
# Usage: check_web_zip.sh ZIP ROOT VERSION PAGE_FOLDER
set -euo pipefail
zip=$1 root=$2 version=$3 page=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -f "$zip" ]] || fail "no zip file $zip (tools/package makes it)"
rm -rf "$root"
unzip -q "$zip" -d "$root"

folder="tirrel-$version-web"
listing=$(cd "$root" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
files="icon-192.png icon-512.png icon-maskable-512.png index.html manifest.json service-worker.js tirrel.html tirrel.js tirrel.wasm"
expected="./$folder/LICENSE.txt "
for file in $files; do expected+="./$folder/$file "; done
[[ "$listing" == "$expected" ]] || fail "the zip holds $listing, not $expected"
for file in $files; do
    cmp -s "$root/$folder/$file" "$page/$file" || fail "$file differs from the browser build's $page/$file"
done
cmp -s "$root/$folder/index.html" "$root/$folder/tirrel.html" || fail "index.html is not the page tirrel.html"
cmp -s "$root/$folder/LICENSE.txt" "$(dirname "$0")/../../LICENSE" || fail "LICENSE.txt is not LICENSE"
# The page loads its program from beside it, by a relative address, so any folder serves it.
grep -q '<script src="tirrel.js">' "$root/$folder/index.html" || fail "index.html does not load tirrel.js from its folder"
echo "ok: $listing"
