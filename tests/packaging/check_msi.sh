#!/usr/bin/env bash
# The Windows installer, as a Windows player meets it.
# Usage: check_msi.sh tables MSI ZIP VERSION WORK
#          its tables (msiinfo): product, upgrade code, the Start-menu shortcut and its icon,
#          the four files, and that these are the zip's files byte for byte (msiextract)
#        check_msi.sh wine MSI VERSION WORK
#          under Wine, in a fresh prefix in WORK with the null display driver: install, the
#          files, the shortcut and the entry in the list of installed programs; the installed
#          game started and closed, the installed brain playing a session; installed twice;
#          replaced by a higher version built here from the same source; removed, leaving
#          nothing of the game behind
set -euo pipefail
mode=$1
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)

# Tirrel's upgrade code: the same in every version, or a new version would install beside the
# old one instead of replacing it.
upgrade_code='{6F2D7A3C-1B4E-4C8A-9E51-2A7C0D3B9F14}'
publisher='The Tirrel developers'
files=(LICENSE.txt README.txt pbrain-tirrel.exe tirrel.exe)

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

# A table of MSI in msiinfo's text form (three heading lines), with line feeds alone.
table() { msiinfo export "$1" "$2" | tr -d '\r'; }
# A value of the Property table.
property() { table "$1" Property | awk -F '\t' -v name="$2" '$1 == name { print $2 }'; }

# The installed files as msiextract unpacks them from MSI into DIR: DIR/Tirrel (the folder
# under Program Files).
extract_files() {
    rm -rf "$2"
    mkdir -p "$2"
    msiextract -C "$2" "$1" >/dev/null
    local folder="$2/Tirrel"
    [[ -d "$folder" ]] || fail "msiextract put no folder Tirrel in $2"
    echo "$folder"
}

check_tables() {
    local msi=$1 zip=$2 version=$3 work=$4
    [[ -f "$msi" ]] || fail "no installer $msi (tools/package makes it)"
    mkdir -p "$work"

    step "product, version, publisher, upgrade code, per-machine, 64-bit"
    [[ $(property "$msi" ProductName) == Tirrel ]] || fail "ProductName is $(property "$msi" ProductName)"
    [[ $(property "$msi" ProductVersion) == "$version" ]] || fail "ProductVersion is $(property "$msi" ProductVersion), not $version"
    [[ $(property "$msi" Manufacturer) == "$publisher" ]] || fail "Manufacturer is $(property "$msi" Manufacturer)"
    [[ $(property "$msi" UpgradeCode) == "$upgrade_code" ]] || fail "UpgradeCode is $(property "$msi" UpgradeCode), not Tirrel's $upgrade_code"
    [[ $(property "$msi" ALLUSERS) == 1 ]] || fail "not a per-machine package (ALLUSERS is $(property "$msi" ALLUSERS))"
    msiinfo suminfo "$msi" | grep -q '^Template: x64;' || fail "not a 64-bit package: $(msiinfo suminfo "$msi" | grep Template)"

    step "the upgrade: earlier versions of the game found and removed"
    local upgrade
    upgrade=$(table "$msi" Upgrade | tail -n +4)
    # UpgradeCode VersionMin VersionMax Language Attributes Remove ActionProperty
    echo "$upgrade" | awk -F '\t' -v code="$upgrade_code" -v version="$version" \
        '$1 == code && $2 == "" && $3 == version { found = 1 } END { exit !found }' ||
        fail "the Upgrade table finds no earlier version of $upgrade_code:"$'\n'"$upgrade"
    table "$msi" InstallExecuteSequence | grep -q '^RemoveExistingProducts' ||
        fail "the earlier version is never removed (no RemoveExistingProducts)"

    step "the Start-menu shortcut \"Tirrel\" to tirrel.exe, with the game's icon"
    local shortcuts
    shortcuts=$(table "$msi" Shortcut | tail -n +4)
    # Shortcut Directory_ Name Component_ Target Arguments Description Hotkey Icon_ IconIndex ...
    [[ $(echo "$shortcuts" | wc -l) == 1 ]] || fail "not one shortcut:"$'\n'"$shortcuts"
    local directory name target icon
    column() { awk -F '\t' -v n="$1" '{ print $n }' <<<"$shortcuts"; }
    directory=$(column 2) name=$(column 3) target=$(column 5) icon=$(column 9)
    [[ "$directory" == ProgramMenuFolder && "$name" == Tirrel && "$target" == '[INSTALLDIR]tirrel.exe' ]] ||
        fail "the shortcut is \"$name\" in $directory to $target"
    [[ -n "$icon" && $(property "$msi" ARPPRODUCTICON) == "$icon" ]] ||
        fail "the shortcut's icon \"$icon\" is not the entry's \"$(property "$msi" ARPPRODUCTICON)\""
    msiinfo extract "$msi" "Icon.$icon" >"$work/icon.ico" || fail "the package holds no icon $icon"
    # An icon file: reserved 0, type 1, and at least one image.
    [[ $(od -An -tu2 -N6 "$work/icon.ico" | tr -s ' ') == ' 0 1 '[1-9]* ]] || fail "$icon is not an icon file"

    step "the files: the zip's own, byte for byte"
    local listing
    listing=$(table "$msi" File | tail -n +4 | cut -f 3 | sort | tr '\n' ' ')
    [[ "$listing" == "${files[*]} " ]] || fail "the package installs $listing, not ${files[*]}"
    local folder
    folder=$(extract_files "$msi" "$work/extracted")
    rm -rf "$work/zip"
    unzip -q "$zip" -d "$work/zip"
    for file in "${files[@]}"; do
        cmp -s "$folder/$file" "$work/zip/tirrel-$version-windows-x86_64/$file" ||
            fail "$file differs from the zip's"
    done
}

# ---- Under Wine ----

wine_dir=$("$top/cmake/wine-run" --directory)
wine="$wine_dir/wine64"

# The list of installed programs, one key per product code.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The product codes whose entry in the list of installed programs is named Tirrel.
tirrel_entries() {
    "$wine" reg query "$uninstall_key" /s </dev/null >"$work/uninstall.txt" 2>/dev/null || true
    awk '/^HKEY/ { key = $0 } /DisplayName +REG_SZ +Tirrel\r?$/ { n = split(key, part, "\\"); print part[n] }' \
        "$work/uninstall.txt" | tr -d '\r'
}

# One value of a product's entry.
entry_value() {
    "$wine" reg query "$uninstall_key\\$1" /v "$2" </dev/null 2>/dev/null |
        tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

msiexec() {
    local status=0
    "$wine" msiexec "$@" /qn </dev/null >"$work/msiexec.out" 2>&1 || status=$?
    [[ $status -eq 0 ]] || fail "msiexec $* /qn: exit code $status ($(cat "$work/msiexec.out"))"
}

drive_c() { echo "$WINEPREFIX/drive_c"; }
installed_folder() { echo "$(drive_c)/Program Files/Tirrel"; }

# The Start-menu shortcut, wherever this Wine keeps the Start menu of all users.
find_shortcut() {
    find "$(drive_c)/ProgramData/Microsoft/Windows/Start Menu" \
         "$(drive_c)"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu \
         -iname 'tirrel*.lnk' 2>/dev/null || true
}

# The program's installed version: the files there, the shortcut, one entry, with its fields.
check_installed() {
    local msi=$1 version=$2
    local product_code
    product_code=$(property "$msi" ProductCode)

    local listing
    listing=$(cd "$(installed_folder)" 2>/dev/null && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ') ||
        fail "nothing in C:\\Program Files\\Tirrel"
    [[ "$listing" == "${files[*]} " ]] || fail "C:\\Program Files\\Tirrel holds $listing"
    local folder
    folder=$(extract_files "$msi" "$work/extracted-$version")
    for file in "${files[@]}"; do
        cmp -s "$folder/$file" "$(installed_folder)/$file" || fail "the installed $file is not the package's"
    done

    local shortcut
    shortcut=$(find_shortcut)
    [[ -n "$shortcut" && $(echo "$shortcut" | wc -l) == 1 ]] || fail "not one Start-menu shortcut: $shortcut"
    [[ $(basename "$shortcut") == Tirrel.lnk ]] || fail "the shortcut is $(basename "$shortcut")"
    # The link's strings, in bytes and UTF-16: the target, and the icon, a file the
    # installation left.
    local strings
    strings=$(strings -a "$shortcut"; strings -a -el "$shortcut")
    grep -qF 'C:\Program Files\Tirrel\tirrel.exe' <<<"$strings" || fail "the shortcut does not start tirrel.exe:"$'\n'"$strings"
    local icon
    icon=$(grep -io '[A-Z]:\\.*\.ico$' <<<"$strings" | head -n 1)
    [[ -n "$icon" ]] || fail "the shortcut names no icon:"$'\n'"$strings"
    local icon_file
    icon_file="$(drive_c)/$(echo "${icon#[Cc]:\\}" | tr '\\' /)"
    icon_file=$(find "$(dirname "$icon_file")" -maxdepth 1 -iname "$(basename "$icon_file")" 2>/dev/null | head -n 1)
    [[ -n "$icon_file" ]] || fail "the shortcut's icon $icon is missing"
    cmp -s "$icon_file" <(msiinfo extract "$msi" Icon.tirrel.ico) || fail "the shortcut's icon is not the game's"

    [[ $(tirrel_entries) == "$product_code" ]] ||
        fail "the installed programs list $(tirrel_entries | tr '\n' ' ')as Tirrel, not $product_code alone"
    [[ $(entry_value "$product_code" DisplayVersion) == "$version" ]] ||
        fail "the entry's version is $(entry_value "$product_code" DisplayVersion)"
    [[ $(entry_value "$product_code" Publisher) == "$publisher" ]] ||
        fail "the entry's publisher is $(entry_value "$product_code" Publisher)"
    entry_value "$product_code" UninstallString | grep -qiF "MsiExec.exe /I$product_code" ||
        entry_value "$product_code" UninstallString | grep -qiF "MsiExec.exe /X$product_code" ||
        fail "the entry does not remove the game: $(entry_value "$product_code" UninstallString)"
    # Windows shows the entry's icon from the package's ARPPRODUCTICON, which the installation
    # copies beside its other records of the product (Wine writes no DisplayIcon for it).
    local entry_icon
    entry_icon="$(drive_c)/windows/Installer/$product_code/tirrel.ico"
    cmp -s "$entry_icon" <(msiinfo extract "$msi" Icon.tirrel.ico) || fail "no icon for the entry at $entry_icon"
}

# What the prefix holds of the game: files and folders named after it, the product's
# records, and the upgrade code's (packed, as Windows Installer stores GUIDs, under
# Installer\UpgradeCodes).
remains() {
    find "$(drive_c)" -iname '*tirrel*' 2>/dev/null || true
    comm -13 "$work/installer-before.txt" <(ls "$(drive_c)/windows/Installer" 2>/dev/null | sort)
    tirrel_entries
    local packed
    packed=$(echo "$upgrade_code" | tr -d '{}' | awk -F - '{
        r = ""; for (i = 1; i <= 3; ++i) { s = $i; t = ""; for (j = length(s); j > 0; --j) t = t substr(s, j, 1); r = r t }
        s = $4 $5; for (j = 1; j < length(s); j += 2) r = r substr(s, j + 1, 1) substr(s, j, 1); print r }')
    "$wine" reg query 'HKLM\Software\Classes\Installer\UpgradeCodes' </dev/null 2>/dev/null |
        tr -d '\r' | grep -i "$packed" || true
}

# The installed game, started and closed as a person closes it: the close request that
# taskkill (without /f) sends to its window. The request is repeated until the window is
# there to receive it. The game must end with exit code 0.
check_game_closes() {
    local program='C:\Program Files\Tirrel\tirrel.exe'
    "$wine" "$program" </dev/null >"$work/game.out" 2>&1 &
    local game=$!
    local tries=0
    while kill -0 "$game" 2>/dev/null; do
        if [[ $tries -ge 120 ]]; then
            kill "$game" 2>/dev/null
            fail "the installed tirrel.exe did not close within a minute"
        fi
        "$wine" taskkill /im tirrel.exe </dev/null >/dev/null 2>&1 || true
        sleep 0.5
        tries=$((tries + 1))
    done
    local status=0
    wait "$game" || status=$?
    [[ $status -eq 0 ]] || fail "the installed tirrel.exe closed with exit code $status ($(cat "$work/game.out"))"
}

# The installed brain answers a tournament's session as the Linux build's does.
check_brain_session() {
    local session="$top/tests/pbrain/sessions/game20_strong_begins"
    local status=0
    "$wine" 'C:\Program Files\Tirrel\pbrain-tirrel.exe' <"$session.session" >"$work/brain.out" 2>"$work/brain.err" ||
        status=$?
    [[ $status -eq 0 ]] || fail "the installed pbrain-tirrel.exe ended with $status ($(cat "$work/brain.err"))"
    cmp -s "$work/brain.out" "$session.expected" || {
        diff "$session.expected" "$work/brain.out" | head -n 20 >&2
        fail "the installed pbrain-tirrel.exe answered otherwise than $session.expected"
    }
}

check_wine() {
    local msi=$1 version=$2
    work=$3
    [[ -f "$msi" ]] || fail "no installer $msi (tools/package makes it)"
    msi=$(cd "$(dirname "$msi")" && pwd)/$(basename "$msi")

    step "a fresh Wine prefix"
    rm -rf "$work"
    mkdir -p "$work"
    export TIRREL_WINEPREFIX="$work/wineprefix"
    # Without winemenubuilder: it would copy the Start-menu shortcut into this machine's own
    # desktop menu, outside the prefix.
    export WINEPREFIX="$TIRREL_WINEPREFIX" WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
    trap '"$top/cmake/wine-run" --stop || true' EXIT
    "$top/cmake/wine-run" --start
    { ls "$(drive_c)/windows/Installer" 2>/dev/null || true; } | sort >"$work/installer-before.txt"
    [[ -z $(remains) ]] || fail "the fresh prefix already holds: $(remains)"

    step "msiexec /i $(basename "$msi") /qn: the files, the shortcut and the entry"
    msiexec /i "$msi"
    check_installed "$msi" "$version"

    step "the installed tirrel.exe starts and closes with exit code 0"
    check_game_closes
    step "the installed pbrain-tirrel.exe plays a session"
    check_brain_session

    step "installed a second time: nothing changes"
    msiexec /i "$msi"
    check_installed "$msi" "$version"

    # A later version, built here from the same source with the files of this one.
    local major minor patch
    IFS=. read -r major minor patch <<<"$version"
    local later="$major.$minor.$((patch + 1))"
    step "version $later, built from the same source, replaces $version"
    local folder
    folder=$(extract_files "$msi" "$work/files-$later")
    msiinfo extract "$msi" Icon.tirrel.ico >"$work/files-$later/tirrel.ico"
    local later_msi="$work/tirrel-$later-windows-x86_64.msi"
    cmake -DVERSION="$later" -DFILES="$folder" -DICON="$work/files-$later/tirrel.ico" \
        -DOUTPUT="$later_msi" -P "$top/packaging/msi.cmake" >"$work/later.log" 2>&1 ||
        fail "cannot build version $later: $(cat "$work/later.log")"
    [[ $(property "$later_msi" ProductCode) != $(property "$msi" ProductCode) ]] ||
        fail "version $later has the product code of $version"
    msiexec /i "$later_msi"
    check_installed "$later_msi" "$later"

    step "msiexec /x /qn removes it all"
    msiexec /x "$later_msi"
    local left
    left=$(remains)
    [[ -z "$left" ]] || fail "the removal left:"$'\n'"$left"
    # Nor a word of it in the registry, as the Wine server writes it out when it stops.
    "$top/cmake/wine-run" --stop
    left=$(grep -i -e tirrel -e "$(property "$msi" ProductCode | tr -d '{}')" \
                -e "$(property "$later_msi" ProductCode | tr -d '{}')" "$WINEPREFIX"/*.reg || true)
    [[ -z "$left" ]] || fail "the removal left in the registry:"$'\n'"$left"
}

case "$mode" in
tables) check_tables "$2" "$3" "$4" "$5" ;;
wine) check_wine "$2" "$3" "$4" ;;
*) fail "usage: check_msi.sh tables MSI ZIP VERSION WORK | wine MSI VERSION WORK" ;;
esac
