#!/usr/bin/env bash
# Runs a program whose results go to standard output with every write of them refused: into
# /dev/full, and into a pipe whose reader has gone. Each time the program must say so in one
# line on standard error, starting with MESSAGE, and exit with STATUS.
# Usage: check_failed_write.sh STATUS MESSAGE INPUT PROGRAM [WINE_RUN]
set -uo pipefail
status=$1 message=$2 input=$3 program=$4 wine_run=${5:-}

command=("$program")
[[ -n "$wine_run" ]] && command=("$wine_run" --direct-output --input "$input" "$program")
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failed=0

check() {
    local target=$1 got=$2
    local said
    said=$(cat "$work/errors")
    if [[ "$got" != "$status" ]]; then
        echo "FAIL: into $target: exit status $got, not $status; said: $said" >&2
        failed=1
    fi
    if [[ "$said" != "$message"* || $(wc -l <"$work/errors") -ne 1 ]]; then
        echo "FAIL: into $target: said \"$said\", not one line starting \"$message\"" >&2
        failed=1
    fi
}

"${command[@]}" <"$input" >/dev/full 2>"$work/errors"
check /dev/full $?

# A pipe with a writer and no reader: opened for both on a named pipe, then the reading end
# closed, so that no reader can come and every write fails.
mkfifo "$work/pipe"
exec 3<>"$work/pipe" 4>"$work/pipe"
exec 3<&-
"${command[@]}" <"$input" >&4 2>"$work/errors"
check "a pipe nobody reads" $?
exec 4>&-
exit $failed
