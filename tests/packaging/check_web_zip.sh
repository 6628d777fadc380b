#!/usr/bin/env bash
# Unpacks the browser zip into ROOT and checks what a web server is given: one folder holding
# the page (tirrel.html, tirrel.js, tirrel.wasm, the very files of the browser build that the
# browser tests play), what lets it install and play offline (manifest.json, icon-192.png,
# service-worker.js) and LICENSE.txt.
# Usage: check_web_zip.sh ZIP ROOT VERSION PAGE_FOLDER
set -euo pipefail
zip=$1 root=$2 version=$3 page=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -f "$zip" ]] || fail "no zip file $zip (tools/package makes it)"
rm -rf "$root"
unzip -q "$zip" -d "$root"

folder="tirrel-$version-web"
listing=$(cd "$root" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
expected="./$folder/LICENSE.txt ./$folder/icon-192.png ./$folder/manifest.json ./$folder/service-worker.js ./$folder/tirrel.html ./$folder/tirrel.js ./$folder/tirrel.wasm "
[[ "$listing" == "$expected" ]] || fail "the zip holds $listing, not $expected"
for file in tirrel.html tirrel.js tirrel.wasm manifest.json icon-192.png service-worker.js; do
    cmp -s "$root/$folder/$file" "$page/$file" || fail "$file differs from the browser build's $page/$file"
done
cmp -s "$root/$folder/LICENSE.txt" "$(dirname "$0")/../../LICENSE" || fail "LICENSE.txt is not LICENSE"
# The page loads its program from beside it, by a relative address, so any folder serves it.
grep -q '<script src="tirrel.js">' "$root/$folder/tirrel.html" || fail "tirrel.html does not load tirrel.js from its folder"
echo "ok: $listing"
