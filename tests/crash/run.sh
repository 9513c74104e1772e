#!/usr/bin/env bash
# Stops a program that keeps saving NAME.txt, at a random moment, again and again, and
# checks after each stop that NAME.txt is whole: byte for byte the one profile or the
# other, never a mixture, a truncation or nothing.
#   - SIGKILL, which nothing can catch: at most one file left beside NAME.txt by a kill (a
#     save cut between naming its new version and renaming it), and a save after them works;
#   - SIGTERM and SIGHUP, as a logout sends them, to a bare saving loop (the signal's
#     default, held off while a save has a name to leave) and to one that handles them as
#     the program does (its event loop ends after the save under way, exit status 0):
#     nothing left beside NAME.txt, ever; and the same through a named temporary file, as
#     on a file system without unnamed files.
#
#   tests/crash/run.sh CRASH_WRITER [TRIALS]
set -euo pipefail
writer=${1:?usage: run.sh CRASH_WRITER [TRIALS]}
trials=${2:-200}

work=$(mktemp -d)
child=
cleanup() {
    [[ -n $child ]] && kill -9 "$child" 2>/dev/null && wait "$child" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/expected" "$work/dir"
"$writer" expect "$work/expected"
a=$work/expected/A.txt
b=$work/expected/B.txt
cmp -s "$a" "$b" && { echo "FAIL: A and B are the same file" >&2; exit 1; }
echo "profile A: $(stat -c %s "$a") bytes, profile B: $(stat -c %s "$b") bytes"
"$writer" once "$work/dir"

leftovers() { find "$work/dir" -mindepth 1 ! -name NAME.txt | wc -l; }

# Whether process PID runs the writer yet.
writer_path=$(readlink -f "$writer")
runs_writer() { [[ $(readlink "/proc/$1/exe" 2>/dev/null) == "$writer_path" ]]; }
# Whether process PID, the writer, has a handler for SIG (its SigCgt mask in /proc).
handles() {
    local mask number
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [[ -n $mask ]] || return 1
    number=$(kill -l "$2")
    (((0x$mask >> (number - 1)) & 1))
}

failures=0
# stop MODE SIGNAL TRIALS MAX_LEFT_BY_ONE
stop() {
    local mode=$1 sig=$2 count=$3 most=$4
    local seen_a=0 seen_b=0 max_new=0 damaged=0 i before new status
    for ((i = 1; i <= count; ++i)); do
        before=$(leftovers)
        "$writer" "$mode" "$work/dir" &
        child=$!
        # Stopped once it runs the writer: before, it is the shell, whose own handler would
        # run the cleanup of this script. The program handles the signals from early in its
        # start; a signal before that is not what is tested here.
        until runs_writer "$child"; do sleep 0.002; done
        if [[ $mode == serve ]]; then
            until handles "$child" "$sig"; do sleep 0.002; done
        fi
        sleep "0.$(printf '%03d' $((RANDOM % 51)))"
        kill "-$sig" "$child"
        status=0
        wait "$child" 2>/dev/null || status=$?
        child=
        if [[ $mode == serve ]] && ((status != 0)); then
            echo "FAIL: $mode $sig trial $i: ended with status $status, not cleanly" >&2
            failures=$((failures + 1))
        fi
        name=$work/dir/NAME.txt
        if cmp -s "$name" "$a"; then
            seen_a=$((seen_a + 1))
        elif cmp -s "$name" "$b"; then
            seen_b=$((seen_b + 1))
        else
            echo "FAIL: $mode $sig trial $i: NAME.txt is neither A nor B ($(stat -c %s "$name" 2>/dev/null || echo missing) bytes)" >&2
            damaged=$((damaged + 1))
        fi
        new=$(($(leftovers) - before))
        ((new > max_new)) && max_new=$new
        if ((new > most)); then
            echo "FAIL: $mode $sig trial $i left $new files beside NAME.txt, more than $most" >&2
            failures=$((failures + 1))
        fi
    done
    failures=$((failures + damaged))
    echo "$mode, $count x SIG$sig: NAME.txt was A $seen_a times, B $seen_b times, damaged $damaged times; at most $max_new file(s) left by one"
    if ((seen_a == 0 || seen_b == 0)); then
        echo "FAIL: $mode $sig never caught one of the two profiles; the loop may not be saving" >&2
        failures=$((failures + 1))
    fi
}

stop loop KILL "$trials" 1
left=$(leftovers)
echo "files left beside NAME.txt by killed saves: $left"
if ((left > 0)); then
    modes=$(find "$work/dir" -mindepth 1 ! -name NAME.txt -printf '%m\n' | sort -u | tr '\n' ' ')
    echo "  named like $(find "$work/dir" -mindepth 1 ! -name NAME.txt -printf '%f\n' | head -1), modes: $modes"
    if [[ $modes != "600 " ]]; then
        echo "FAIL: a left-over file is readable by others" >&2
        failures=$((failures + 1))
    fi
fi
# A kill may leave its temporary file; the next save must not mind it.
"$writer" once "$work/dir"
if ! cmp -s "$work/dir/NAME.txt" "$a"; then
    echo "FAIL: a save beside the left-over files did not give A" >&2
    failures=$((failures + 1))
fi
find "$work/dir" -mindepth 1 ! -name NAME.txt -delete

signal_trials=$(((trials + 3) / 4))
for mode in loop loop-named serve; do
    for sig in TERM HUP; do
        stop "$mode" "$sig" "$signal_trials" 0
    done
done
echo "$failures failed"
((failures == 0))
