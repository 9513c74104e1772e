#!/usr/bin/env bash
# Watches one save over an existing NAME.txt with strace and checks that what is reported
# as saved is on the disk: the new file written in one write and synced while it has no
# name (O_TMPFILE), then linked to a temporary name and at once renamed over the old one,
# and then the folder synced, so that a power cut cannot bring the old file back. The same
# through a named temporary file, as on a file system without unnamed files.
#
#   tests/crash/save_order.sh CRASH_WRITER
# Exits 77 (skipped) where strace is missing or cannot trace.
set -euo pipefail
writer=${1:?usage: save_order.sh CRASH_WRITER}
command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir"
"$writer" once "$work/dir"

# check MODE UNNAMED: one save traced, its calls checked in order.
check() {
    local mode=$1 unnamed=$2
    strace -o "$work/log" -e trace=open,openat,creat,write,fsync,fdatasync,close,link,linkat,rename,renameat,renameat2 \
        "$writer" "$mode" "$work/dir" 2>"$work/err" || {
        if grep -q -i -E 'ptrace|operation not permitted' "$work/err"; then
            echo "SKIP: strace cannot trace here: $(head -1 "$work/err")"
            exit 77
        fi
        cat "$work/err" >&2
        exit 1
    }
    if ((unnamed)) && grep -q -E 'O_TMPFILE.*= -1 E(OPNOTSUPP|ISDIR|INVAL)' "$work/log"; then
        echo "$mode: this file system has no unnamed files; the save falls back to a named one"
        unnamed=0
    fi
    local size
    size=$(stat -c %s "$work/dir/NAME.txt")
    [[ -z $(find "$work/dir" -mindepth 1 ! -name NAME.txt) ]] || { echo "FAIL: $mode left files beside NAME.txt"; exit 1; }

    # The calls from the new file's creation on, one per line: "call fd rest".
    awk -v dir="$work/dir" -v size="$size" -v unnamed="$unnamed" -v mode="$mode" '
        function fail(msg) { print "FAIL: " mode ": " msg; bad = 1; exit 1 }
        function result() { match($0, /= [0-9]+$/); return substr($0, RSTART + 2) + 0 }
        !started && unnamed && /^(open|openat)\(/ && index($0, "\"" dir "\"") && /O_TMPFILE/ { tmpfd = result(); started = 1; next }
        !started && !unnamed && /^(open|openat|creat)\(.*NAME\.txt\.[A-Za-z0-9]+"/ { tmpfd = result(); started = 1; next }
        !started { next }
        /NAME\.txt\.[A-Za-z0-9]+"/ && /^(open|openat|creat)\(/ { fail("a named temporary file was made") }
        index($0, "\"" dir "\"") && /O_DIRECTORY/ { dirfd = result(); next }
        $0 ~ "^write\\(" tmpfd "," { writes++; if ($NF != size) fail("a write of " $NF " bytes, not the whole file of " size); next }
        $0 ~ "^f(data)?sync\\(" tmpfd "\\)" { if (!writes) fail("synced before it was written"); filesync = 1; next }
        /^link/ { if (!filesync) fail("named before the new file was synced"); linked = 1; next }
        /^rename/ { if (!filesync) fail("renamed before the new file was synced"); if (unnamed && !linked) fail("renamed before it was named"); renamed = 1; next }
        linked && !renamed && !/^close\(/ { fail("something between the naming and the rename: " $0) }
        dirfd != "" && $0 ~ "^fsync\\(" dirfd "\\)" { if (!renamed) fail("folder synced before the rename"); dirsync = 1; next }
        END {
            if (bad) exit 1
            if (!started) { print "FAIL: " mode ": no " (unnamed ? "unnamed" : "temporary") " file beside NAME.txt was made"; exit 1 }
            if (writes != 1) { print "FAIL: " mode ": " writes " writes of the new file, not one"; exit 1 }
            if (unnamed && !linked) { print "FAIL: " mode ": the unnamed file was never named"; exit 1 }
            if (!renamed) { print "FAIL: " mode ": no rename"; exit 1 }
            if (!dirsync) { print "FAIL: " mode ": the folder was not synced after the rename"; exit 1 }
            print mode ": one write of " size " bytes, fsync, " (unnamed ? "named, " : "") "rename, fsync of the folder"
        }' "$work/log"
}
check once 1
check once-named 0
