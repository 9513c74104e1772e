#!/usr/bin/env bash
# Japanese typed through IBus and Mozc into the real program on a private Xvfb, as a user
# of a Japanese X11 desktop types it, and what reaches NAME.txt, byte for byte:
#   - y a m a d a Space Enter into 漢字 姓 gives 山田, y a m a d a F8 Enter into ｶﾅ(半角) 姓
#     gives ﾔﾏﾀﾞ, saved with a click on 内容更新;
#   - what is still being composed when 内容更新 is pressed is saved as shown: s a t o u F8
#     (ｻﾄｳ) pressed by a screen reader (its Press action leaves the focus in the entry),
#     y a m a d a (やまだ, unconverted) by a click.
# The session (X server, bus, IBus, Mozc, the program) runs as its own user, see session.bash.
#
#   ibus.sh MQ WORK_PARENT
#
# QT_IM_MODULE is ibus, as im-config sets it on X11; IM_TEST_QT_IM_MODULE overrides it
# (empty: unset).
set -u
if (($# != 2)); then
    echo "usage: ibus.sh MQ WORK_PARENT" >&2
    exit 2
fi
mq=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.bash
source "$here/session.bash"
python=/usr/bin/python3
im_need Xvfb xvfb
im_need xdotool xdotool
im_need openbox openbox
im_need dbus-daemon dbus-daemon
im_need ibus-daemon ibus
im_need /usr/lib/ibus-mozc/ibus-engine-mozc ibus-mozc
im_need /usr/lib/mozc/mozc_server mozc-server
im_need /usr/libexec/ibus-memconf ibus
im_need /usr/libexec/at-spi-bus-launcher at-spi2-core
ls /usr/lib/*/qt6/plugins/platforminputcontexts/libibusplatforminputcontextplugin.so >/dev/null 2>&1 ||
    skip "Qt's IBus module is not installed (Debian package: libqt6gui6)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi not installed (Debian package: python3-pyatspi)"
module=${IM_TEST_QT_IM_MODULE-ibus}

im_setup "$2/im-ibus-run"
if ((im_other)); then
    "${as_user[@]}" test -x "$mq" || skip "the user nobody cannot run $mq (a folder on its way is not open to others)"
fi
im_base_env
profile=$work/profile/NAME.txt
im_sample_profile "$profile"
im_mozc_ibus_config
((im_other)) && chown -R nobody:nogroup "$work"

step="session"
im_start "$work/xvfb.log" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/xvfb.display"
im_wait 10 test -s "$work/xvfb.display" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
display=":$(tr -d '[:space:]' <"$work/xvfb.display")"
im_env+=(DISPLAY="$display")
rm -f "$work/openbox.ready"
im_start "$work/openbox.log" openbox --sm-disable --startup "touch $work/openbox.ready"
im_wait 10 test -e "$work/openbox.ready" || die "openbox did not start: $(tail -3 "$work/openbox.log")"
im_start_bus
# A screen reader announced before the program starts, so that its buttons can be
# pressed as one presses them.
im_run "$python" "$here/atspi.py" announce >"$work/announce.log" 2>&1 ||
    die "no screen reader could be announced: $(cat "$work/announce.log")"
im_start_ibus

if [[ -n $module ]]; then
    im_env+=(QT_IM_MODULE="$module")
fi
im_env+=(QT_QPA_PLATFORM=xcb)
im_start "$work/mq.log" "$mq" --profile "$profile"
mq_pid=${im_pids[-1]}

# Window lookups and keys go through xdotool, run as the session's user.
xdo() { im_run xdotool "$@"; }
window() { # title regex: waits up to 10 s for it on the screen, prints its id
    local id i
    for ((i = 0; i < 100; ++i)); do
        id=$(xdo search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
palette=$(window 'ＭＱ \(β[0-9.]*\)') || die "no palette: $(tail -5 "$work/mq.log")"
# Where the editor's controls are, in its own pixels (the design's twips / 15).
update_x=72 update_y=408
entry_x=140
entry_y() { case $1 in 1) echo 68 ;; 10) echo 92 ;; esac; }

open_editor() {
    xdo mousemove --window "$palette" 28 8 click 1 || die "xdotool could not click"
    editor=$(window '内容変更') || die "the editor did not open"
    xdo windowactivate --sync "$editor" 2>/dev/null
    sleep 0.3
}
# Clicks into the entry of slot $1 and empties it (nothing composed: the keys pass).
into() {
    xdo mousemove --window "$editor" "$entry_x" "$(entry_y "$1")" click 1
    sleep 0.2
    xdo key --delay 50 ctrl+a BackSpace
    sleep 0.2
}
keys() { xdo key --delay 80 "$@"; sleep 0.8; }
# Waits up to 10 s for the editor to close and NAME.txt to be written after $1.
saved() {
    local i
    for ((i = 0; i < 100; ++i)); do
        [[ $profile -nt $1 ]] && ! xdo search --onlyvisible --name '^内容変更$' >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
mark() { touch "$work/before"; sleep 1.1; } # NAME.txt written after this is newer

yamada_kanji=8e529363 yamada_kana=d4cfc0de

step="typed and confirmed, saved by a click"
open_editor
into 1
keys y a m a d a space Return
into 10
keys y a m a d a F8 Return
mark
xdo mousemove --window "$editor" "$update_x" "$update_y" click 1
im_check_saved 1 "$yamada_kanji" 山田 \
    10 "$yamada_kana" ﾔﾏﾀﾞ

step="still composing, 内容更新 pressed by a screen reader"
open_editor
into 10
keys s a t o u F8
sleep 1 # the conversion shown before the press
mark
im_run "$python" "$here/atspi.py" press 内容変更 内容更新 || fail "could not press 内容更新"
im_check_saved 10 bbc4b3 ｻﾄｳ

# Unconverted this time: what is shown is the hiragana.
step="still composing, 内容更新 clicked"
open_editor
into 1
keys y a m a d a
mark
xdo mousemove --window "$editor" "$update_x" "$update_y" click 1
im_check_saved 1 82e282dc82be やまだ

step="end"
x=$(xdo search --onlyvisible --name 'ＭＱ \(β[0-9.]*\)' 2>/dev/null | head -1)
[[ -n $x ]] && xdo windowactivate --sync "$x" key --clearmodifiers alt+F4 2>/dev/null
im_wait 5 eval '! kill -0 '"$mq_pid"' 2>/dev/null' || fail "the program did not end when its palette was closed"

if ((failures)); then
    echo "$failures check(s) failed; all output in $work" >&2
    exit 1
fi
echo "PASS: typed through IBus and Mozc (QT_IM_MODULE=${module:-unset}), stored byte for byte"
