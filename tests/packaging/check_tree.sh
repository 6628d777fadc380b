#!/usr/bin/env bash
# Checks an installed tree (a `cmake --install` prefix, or the /usr of the unpacked Debian
# package) the way desktops, software centres and man read it.
# Usage: check_tree.sh CHECK PREFIX VERSION GAME
#   CHECK: files | desktop-entry | metainfo | manual-page
#   GAME: the program's place under PREFIX (bin/tirrel or games/tirrel)
set -euo pipefail
check=$1 prefix=$2 version=$3 game=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
# The one file matching a pattern, or a failure naming the pattern.
only() {
    local matches=()
    mapfile -t matches < <(compgen -G "$1" || true)
    [[ ${#matches[@]} -eq 1 ]] || fail "expected one file matching $1, found ${#matches[@]}"
    echo "${matches[0]}"
}

case "$check" in
files)
    [[ -x "$prefix/$game" ]] || fail "no program at $prefix/$game"
    [[ -x "$(dirname "$prefix/$game")/pbrain-tirrel" ]] || fail "no pbrain-tirrel beside $prefix/$game"
    only "$prefix/share/applications/*.desktop" >/dev/null
    only "$prefix/share/metainfo/*.metainfo.xml" >/dev/null
    for page in tirrel pbrain-tirrel; do
        [[ -f "$prefix/share/man/man6/$page.6.gz" ]] || fail "no manual page $page in section 6"
    done
    for file in README.md LICENSE copyright changelog.gz; do
        [[ -f "$prefix/share/doc/tirrel/$file" ]] || fail "no $file in share/doc/tirrel"
    done
    cmp -s "$prefix/share/doc/tirrel/LICENSE" "$(dirname "$0")/../../LICENSE" || fail "share/doc/tirrel/LICENSE differs from LICENSE"
    zcat "$prefix/share/doc/tirrel/changelog.gz" | head -n 1 | grep -q "^tirrel ($version) " ||
        fail "the changelog's first entry is not version $version"
    # Each icon is a PNG of the size its folder names (the width and height in its header).
    for size in 16 22 24 32 48 64 128 256; do
        icon=$(only "$prefix/share/icons/hicolor/${size}x${size}/apps/*.png")
        header=$(od -An -tx1 -j0 -N24 "$icon" | tr -d ' \n')
        [[ ${header:0:16} == 89504e470d0a1a0a ]] || fail "$icon is not a PNG file"
        printf -v dimensions '%08x%08x' "$size" "$size"
        [[ ${header:32:16} == "$dimensions" ]] || fail "$icon is not $size x $size pixels"
    done
    ;;
desktop-entry)
    entry=$(only "$prefix/share/applications/*.desktop")
    desktop-file-validate "$entry" || fail "desktop-file-validate found faults in $entry"
    grep -qx 'Categories=.*\bGame;.*' "$entry" || fail "the entry is not among the games"
    for key in Name Comment Icon Exec StartupWMClass; do
        grep -q "^$key=." "$entry" || fail "the entry has no $key"
    done
    ;;
metainfo)
    metainfo=$(only "$prefix/share/metainfo/*.metainfo.xml")
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli found faults in $metainfo"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lists no release $version"
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch its own desktop entry"
    [[ -f "$prefix/share/applications/$id.desktop" ]] || fail "no desktop entry $id.desktop beside the metainfo"
    ;;
manual-page)
    for page in "$prefix"/share/man/man6/{tirrel,pbrain-tirrel}.6.gz; do
        # As Debian's checks read manual pages: any message of man or groff is a fault.
        messages=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [[ -z "$messages" ]] || fail "man reports on $page: $messages"
        text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
        grep -q "Tirrel $version" <<<"$text" || fail "$page does not name version $version"
        grep -q "^NAME" <<<"$text" || fail "$page has no NAME section"
    done
    ;;
*) fail "unknown check $check" ;;
esac
