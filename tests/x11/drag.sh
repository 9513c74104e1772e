#!/usr/bin/env bash
# Real drags from the palette into another process, on a private Xvfb, driven by xdotool.
#
#   drag.sh PALETTE_HOST DROP_TARGET WORK_PARENT
#
# Everything it saw stays in WORK_PARENT/drag-run (logs, drops, a screenshot).
set -u

if (($# != 3)); then
    echo "usage: drag.sh PALETTE_HOST DROP_TARGET WORK_PARENT" >&2
    exit 2
fi
host=$1 target=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xsession.bash
source "$here/xsession.bash"
x11_need Xvfb xdotool

work=$3/drag-run
rm -rf "$work"
mkdir -p "$work/palette" "$work/copy" "$work/move" "$work/expect" || exit 1
trap x11_cleanup EXIT

failures=0
step=""
fail() {
    echo "FAIL${step:+ ($step)}: $*" >&2
    failures=$((failures + 1))
}
die() {
    fail "$@"
    echo "--- palette stderr ---" >&2
    tail -20 "$work/palette.err" >&2
    echo "--- drags.log ---" >&2
    tail -20 "$work/palette/drags.log" >&2 2>/dev/null
    echo "(all output in $work)" >&2
    exit 1
}
xdo() {
    timeout 10 xdotool "$@" || die "xdotool $* failed"
}

# The test's record: the sample profile, with the awkward values the drags must carry.
values=$work/values.txt
"$host" --write-sample "$values" || exit 1
set_value() { # slot, escaped text
    local tmp=$values.tmp
    awk -v n=$(($1 + 1)) -v v="$2" 'NR == n { print v; next } { print }' "$values" >"$tmp" && mv "$tmp" "$values"
}
set_value 51 '山田太郎\\n2行目'
set_value 54 '一行目\\r\\n二行目'
set_value 19 '東京都千代田区千代田一丁目一番一号　架空マンション１２３４号室'
set_value 26 ''
(($(wc -l <"$values") == 57)) || die "the test record does not have 57 lines"

x11_start_xvfb "$work" || exit 1
echo "Xvfb on $DISPLAY"

"$host" --out "$work/palette" --values "$values" --pos 0 0 >"$work/palette.out" 2>"$work/palette.err" &
x11_pids+=($!)
"$target" --out "$work/copy" --pos 300 60 --size 400 300 >"$work/copy.out" 2>"$work/copy.err" &
x11_pids+=($!)
"$target" --out "$work/move" --pos 300 500 --size 400 300 --want move >"$work/move.out" 2>"$work/move.err" &
x11_pids+=($!)

for f in palette/palette.geom copy/target.geom move/target.geom; do
    x11_wait_file "$work/$f" 20 || die "no window reported $f within 20 s"
done

box_geom() { # slot -> "x y w h textwidth"
    awk -v i="$1" '$1 == "box" && $2 == i { print $3, $4, $5, $6, $7 }' "$work/palette/palette.geom"
}
box_center() {
    local x y w h
    read -r x y w h _ <<<"$(box_geom "$1")"
    echo "$((x + w / 2)) $((y + h / 2))"
}
target_center() {
    local x y w h
    read -r _ x y w h <"$work/$1/target.geom"
    echo "$((x + w / 2)) $((y + h / 2))"
}
ends() {
    if [[ -e $work/palette/drags.log ]]; then grep -c '^end ' "$work/palette/drags.log"; else echo 0; fi
}

# Press on (fx, fy), travel in steps to (tx, ty), and hover there a while: the target
# only answers after a few position messages, and a drop before that is refused.
drag() { # button fx fy tx ty [key to hold]
    local button=$1 fx=$2 fy=$3 tx=$4 ty=$5 key=${6:-}
    local before i
    before=$(ends)
    xdo mousemove "$fx" "$fy"
    sleep 0.3
    [[ -n $key ]] && xdo keydown "$key"
    xdo mousedown "$button"
    sleep 0.3
    for ((i = 1; i <= 10; ++i)); do
        xdo mousemove $((fx + (tx - fx) * i / 10)) $((fy + (ty - fy) * i / 10))
        sleep 0.05
    done
    for d in 3 -3 2 -2 1 0; do
        xdo mousemove $((tx + d)) $((ty + d))
        sleep 0.1
    done
    sleep 0.3
    xdo mouseup "$button"
    [[ -n $key ]] && xdo keyup "$key"
    for ((i = 0; i < 200; ++i)); do
        (($(ends) > before)) && return 0
        sleep 0.05
    done
    die "the drag did not end within 10 s"
}

drops() { find "$work/$1" -maxdepth 1 -name 'drop-[0-9]*' | wc -l; }

# Expects drop number $2 at target $1 to hold the escaped text $3, copied.
check_drop() {
    local where=$1 n=$2 escaped=$3 dir=$work/$1/drop-$2
    x11_wait_file "$dir" 10 || { fail "no drop $n arrived at the $where target"; return; }
    printf '%b' "$escaped" >"$work/expect/$where-$n"
    if ! cmp -s "$dir/text" "$work/expect/$where-$n"; then
        if [[ ! -s $dir/text && -s $work/expect/$where-$n && -z ${hinted:-} ]]; then
            hinted=1
            echo "hint: the formats came but no bytes: on X11 the target fetches the data after the" \
                "source's QDrag::exec has returned, so a QDrag that dies with exec loses it" >&2
        fi
        fail "text received differs: got [$(od -An -c "$dir/text" | tr -s ' ')] want [$(od -An -c "$work/expect/$where-$n" | tr -s ' ')]"
    fi
    grep -qx 1 "$dir/hastext" || fail "the drop carries no text at all"
    grep -qx 'text/plain [0-9]*' "$dir/formats" || fail "text/plain not offered: $(tr '\n' ';' <"$dir/formats")"
    if [[ -e $dir/utf8 ]] && ! cmp -s "$dir/utf8" "$work/expect/$where-$n"; then
        fail "text/plain;charset=utf-8 differs from the text"
    fi
    grep -qx 'possible copy' "$dir/actions" || fail "the source allows more than copy: $(head -1 "$dir/actions")"
    grep -qx 'final copy' "$dir/actions" || fail "the drop ended as $(tail -1 "$dir/actions"), not copy"
}

check_boxes() { # dump name
    local n=$1
    printf 'dump %s\n' "$n" >"$work/palette/request.tmp" && mv "$work/palette/request.tmp" "$work/palette/request"
    x11_wait_file "$work/palette/boxes-$n.txt" 10 || { fail "the palette did not dump its boxes"; return; }
    cmp -s "$work/palette/boxes-$n.txt" "$values" ||
        fail "palette boxes changed: $(diff "$values" "$work/palette/boxes-$n.txt" | head -6 | tr '\n' ' ')"
}

step="start-up"
check_boxes 0
read -r _ _ w _ tw <<<"$(box_geom 19)"
((tw > w)) || fail "the wide text (${tw} px) is not wider than its box (${w} px): no clipping is tested"
read -r cx cy <<<"$(target_center copy)"
read -r mx my <<<"$(target_center move)"

run_drag() { # name button slot target escaped-text [key]
    step=$1
    local before failed=$failures
    before=$(drops "$4")
    read -r bx by <<<"$(box_center "$3")"
    if [[ $4 == copy ]]; then drag "$2" "$bx" "$by" "$cx" "$cy" "${6:-}"; else drag "$2" "$bx" "$by" "$mx" "$my" "${6:-}"; fi
    grep -qx "press $3 $(( $2 == 1 ? 1 : $2 == 2 ? 4 : 2 ))" "$work/palette/drags.log" ||
        fail "no press of that button reached box $3"
    check_drop "$4" $((before + 1)) "$5"
    ((failures == failed)) && echo "ok: $1"
}

run_drag "line break"          1 51 copy '山田太郎\n2行目'
run_drag "CR LF"               1 54 copy '一行目\r\n二行目'
run_drag "wider than its box"  1 19 copy '東京都千代田区千代田一丁目一番一号　架空マンション１２３４号室'
run_drag "empty box"           1 26 copy ''
run_drag "right button"        3 1 copy '山田'
run_drag "middle button"       2 2 copy '太郎'
run_drag "shift held"          1 0 copy '山田太郎' shift
run_drag "target asks to move" 1 12 move 'TARO YAMADA'

step="drop onto another box"
copies=$(drops copy) moves=$(drops move)
read -r ax ay <<<"$(box_center 0)"
read -r bx by <<<"$(box_center 3)"
drag 1 "$ax" "$ay" "$bx" "$by"
echo "ok: $step"
step="click on a box"
drag 1 "$bx" "$by" "$bx" "$by"
echo "ok: $step"
(($(drops copy) == copies && $(drops move) == moves)) || fail "a drop on the palette reached a target"
# Refused without a word: Qt warns of a drop on a window that takes none.
grep -F "drag target" "$work/palette.err" && fail "a drop on the palette printed a warning"

step="after all drags"
check_boxes 1
[[ -s $work/palette/messages.txt ]] && fail "the palette reported: $(cat "$work/palette/messages.txt")"
n=$(grep -c '^start ' "$work/palette/drags.log")
((n == 10)) || fail "$n drags started, 10 expected"
command -v import >/dev/null && timeout 10 import -window root "$work/screen.png" 2>/dev/null

step="quit"
printf 'quit\n' >"$work/palette/request.tmp" && mv "$work/palette/request.tmp" "$work/palette/request"
x11_wait_file "$work/palette/boxes-exit.txt" 10 || fail "the palette did not quit"
[[ -e $work/palette/boxes-exit.txt ]] && { cmp -s "$work/palette/boxes-exit.txt" "$values" || fail "boxes changed at exit"; }

if ((failures)); then
    echo "$failures check(s) failed; all output in $work" >&2
    exit 1
fi
echo "PASS: all drags carried their text, copied, and the palette kept its boxes"
