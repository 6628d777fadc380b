#!/usr/bin/env bash
# Unpacks the Windows zip file into ROOT and checks what a Windows player gets: one folder
# holding tirrel.exe and pbrain-tirrel.exe (stripped), README.txt and LICENSE.txt, the texts with Windows line ends.
# Usage: check_zip.sh ZIP ROOT VERSION
set -euo pipefail
zip=$1 root=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -f "$zip" ]] || fail "no zip file $zip (tools/package makes it)"
rm -rf "$root"
unzip -q "$zip" -d "$root"

folder="tirrel-$version-windows-x86_64"
listing=$(cd "$root" && find . -type f | sort | tr '\n' ' ')
expected="./$folder/LICENSE.txt ./$folder/README.txt ./$folder/pbrain-tirrel.exe ./$folder/tirrel.exe "
[[ "$listing" == "$expected" ]] || fail "the zip holds $listing, not $expected"

# Text files: every line ends in CR LF.
for text in README.txt LICENSE.txt; do
    file="$root/$folder/$text"
    lines=$(wc -l <"$file")
    crlf=$(grep -c $'\r$' "$file" || true)
    [[ "$lines" -gt 0 && "$lines" == "$crlf" ]] || fail "$text: $crlf of $lines lines end in CR LF"
done
grep -q "Tirrel $version for Windows" "$root/$folder/README.txt" || fail "README.txt does not name version $version"
cmp -s <(tr -d '\r' <"$root/$folder/LICENSE.txt") "$(dirname "$0")/../../LICENSE" || fail "LICENSE.txt is not LICENSE"

# Stripped: the COFF header (after "PE\0\0" at the offset stored at 0x3C) points to no
# symbol table and counts no symbols.
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
for program in tirrel.exe pbrain-tirrel.exe; do
    exe="$root/$folder/$program"
    pe=$(u32 "$exe" 60)
    [[ $(od -An -c -j "$pe" -N2 "$exe" | tr -d ' ') == PE ]] || fail "$program is not a PE file"
    [[ $(u32 "$exe" $((pe + 12))) == 0 && $(u32 "$exe" $((pe + 16))) == 0 ]] || fail "$program keeps a symbol table"
done
