#!/usr/bin/env bash
# Unpacks the Debian package (dpkg-deb -x, never installing it) into ROOT and checks its
# control fields: name, version, section, and dependencies that cover every library the
# program links.
# Usage: check_deb.sh DEB ROOT VERSION
set -euo pipefail
deb=$1 root=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -f "$deb" ]] || fail "no package $deb (tools/package makes it)"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tirrel ]] || fail "the package is called $(field Package)"
[[ $(field Version) == "$version" ]] || fail "the package's version is $(field Version), not $version"
[[ $(field Section) == games ]] || fail "the package is in section $(field Section), not games"
[[ $(field Installed-Size) -gt 0 ]] || fail "no Installed-Size"

# Each shared library the program needs comes from a package named in Depends.
depends=$(field Depends)
program="$root/usr/games/tirrel"
[[ -x "$program" ]] || fail "no program at /usr/games/tirrel"
mapfile -t needed < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p')
[[ ${#needed[@]} -gt 0 ]] || fail "the program needs no shared library?"
for library in "${needed[@]}"; do
    # awk reads all of ldconfig's list: stopping early would end ldconfig with SIGPIPE, which
    # pipefail reports as a failure.
    path=$(ldconfig -p | awk -v name="$library" '$1 == name && /x86-64/ && !found { print $NF; found = 1 }')
    [[ -n "$path" ]] || fail "$library is not installed here"
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1) ||
        owner=$(dpkg -S "$path" | head -n 1 | cut -d: -f1)
    [[ -n "$owner" ]] || fail "no package owns $path"
    found=no
    IFS=',' read -ra alternatives <<<"${depends//|/,}"
    for dependency in "${alternatives[@]}"; do
        read -r name _ <<<"$dependency"
        [[ "$name" == "$owner" ]] && found=yes
    done
    [[ $found == yes ]] || fail "$library comes from $owner, which Depends ($depends) lacks"
done
