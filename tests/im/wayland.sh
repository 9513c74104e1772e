#!/usr/bin/env bash
# Japanese typed through an input method with Mozc into the real program on a headless
# Wayland compositor, as a Wayland user runs it: QT_IM_MODULE unset, the program left to
# find the input method itself. What reaches NAME.txt is checked byte for byte:
#   - y a m a d a Space Enter into 漢字 姓 gives 山田, y a m a d a F8 Enter into ｶﾅ(半角) 姓
#     gives ﾔﾏﾀﾞ;
#   - s a t o u F8 (ｻﾄｳ) still being composed when a screen reader presses 内容更新 is
#     saved as shown.
# COMPOSITOR is sway (keys from a virtual keyboard, wtype) or mutter, GNOME's (it offers
# clients no virtual keyboard: keys through its remote desktop interface, mutterkeys.py).
# IM is ibus (what GNOME starts) or fcitx. The session (compositor, bus, input method,
# Mozc, the program) runs as its own user, see session.bash.
#
#   wayland.sh MQ WORK_PARENT COMPOSITOR IM
#
# IM_TEST_ENV, NAME=VALUE words, is added to the program's environment, to see why it
# fails: QT_LOGGING_RULES=qt.qpa.input.methods*=true (did Qt's module reach the input
# method, did it take the keys), WAYLAND_DEBUG=client (did the keys arrive).
set -u
if (($# != 4)) || [[ $3 != @(sway|mutter) || $4 != @(ibus|fcitx) ]]; then
    echo "usage: wayland.sh MQ WORK_PARENT sway|mutter ibus|fcitx" >&2
    exit 2
fi
mq=$1 compositor=$3 im=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.bash
source "$here/session.bash"
python=/usr/bin/python3
im_need "$compositor" "$compositor"
im_need dbus-daemon dbus-daemon
im_need /usr/lib/mozc/mozc_server mozc-server
im_need /usr/libexec/at-spi-bus-launcher at-spi2-core
if [[ $compositor == sway ]]; then
    im_need wtype wtype
    im_need swaymsg sway
else
    "$python" -c 'from gi.repository import Gio' 2>/dev/null || skip "Python's GLib not installed (Debian packages: python3-gi gir1.2-glib-2.0)"
fi
if [[ $im == ibus ]]; then
    im_need ibus-daemon ibus
    im_need /usr/libexec/ibus-memconf ibus
    im_need /usr/lib/ibus-mozc/ibus-engine-mozc ibus-mozc
    ls /usr/lib/*/qt6/plugins/platforminputcontexts/libibusplatforminputcontextplugin.so >/dev/null 2>&1 ||
        skip "Qt's IBus module is not installed (Debian package: libqt6gui6)"
else
    im_need fcitx5 fcitx5
    ls /usr/lib/*/fcitx5/fcitx5-mozc.so >/dev/null 2>&1 || skip "Fcitx5's Mozc is not installed (Debian package: fcitx5-mozc)"
    ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so >/dev/null 2>&1 ||
        skip "Qt 6's Fcitx5 module is not installed (Debian package: fcitx5-frontend-qt6)"
fi
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    skip "Qt's Wayland platform is not installed (Debian package: qt6-wayland)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi not installed (Debian package: python3-pyatspi)"

im_setup "$2/im-$im-$compositor-run"
if ((im_other)); then
    "${as_user[@]}" test -x "$mq" || skip "the user nobody cannot run $mq (a folder on its way is not open to others)"
fi
im_base_env
profile=$work/profile/NAME.txt
im_sample_profile "$profile"
if [[ $im == ibus ]]; then
    im_mozc_ibus_config
else
    im_mozc_fcitx_config
fi
cat >"$work/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x1024 position 0 0
xwayland disable
default_border none
default_floating_border none
focus_follows_mouse no
for_window [app_id=".*"] floating enable
CONF
((im_other)) && chown -R nobody:nogroup "$work"

step="session"
# mutter owns its remote desktop interface on the session bus: the bus comes first.
im_start_bus
socket=
if [[ $compositor == sway ]]; then
    im_start "$work/sway.log" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.conf"
    sway_up() { socket=$(cd "$work/runtime" 2>/dev/null && ls wayland-* 2>/dev/null | grep -v lock | head -1); [[ -n $socket ]]; }
    im_wait 10 sway_up || die "sway did not start: $(tail -5 "$work/sway.log")"
    im_env+=(WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway)
else
    socket=wayland-mq
    im_start "$work/mutter.log" mutter --headless --wayland --no-x11 --virtual-monitor 1280x1024 --wayland-display="$socket"
    im_wait 15 test -S "$work/runtime/$socket" || die "mutter did not start: $(tail -5 "$work/mutter.log")"
    im_env+=(WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME)
    remote_up() { im_run "$python" "$here/mutterkeys.py" check >"$work/remote.log" 2>&1; }
    if ! im_wait 10 remote_up; then
        skip "mutter's remote desktop gives no keyboard here: $(cat "$work/remote.log")"
    fi
fi
# A keyboard on the seat for the whole run, as a desktop has: each typing tool brings a
# keyboard of its own and takes it away when done; were it the only one, the seat would
# lose its keyboard between them, the program its wl_keyboard, and the first keys of the
# next would arrive before the program has taken a new one.
if [[ $compositor == sway ]]; then
    im_start "$work/hold.log" wtype -s 600000
    keyboard_held() {
        local ipc
        ipc=$(ls "$work"/runtime/sway-ipc.*.sock 2>/dev/null | head -1)
        [[ -n $ipc ]] && im_run swaymsg -s "$ipc" -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"'
    }
else
    im_start "$work/hold.log" "$python" "$here/mutterkeys.py" hold
    keyboard_held() { grep -q holding "$work/hold.log"; }
fi
im_wait 10 keyboard_held || die "no keyboard could be held on the seat: $(tail -3 "$work/hold.log")"
im_run "$python" "$here/atspi.py" announce >"$work/announce.log" 2>&1 ||
    die "no screen reader could be announced: $(cat "$work/announce.log")"
if [[ $im == ibus ]]; then
    im_start_ibus
else
    im_start_fcitx
fi

read -ra extra <<<"${IM_TEST_ENV-}"
im_env+=("${extra[@]}")
im_start "$work/mq.log" "$mq" --profile "$profile"
mq_pid=${im_pids[-1]}

press() { im_run "$python" "$here/atspi.py" press "$1" "$2" || fail "could not press $2"; }
# Keys named as xdotool names them: a letter, space, Return, Tab, BackSpace, F8, ctrl+a.
keys() {
    if [[ $compositor == sway ]]; then
        local key wtype=()
        for key in "$@"; do
            case $key in
                ctrl+*) wtype+=(-M ctrl -k "${key#ctrl+}" -m ctrl) ;;
                *) wtype+=(-k "$key") ;;
            esac
        done
        im_run wtype -d 80 "${wtype[@]}" || fail "wtype could not type $*"
    else
        im_run "$python" "$here/mutterkeys.py" "$@" || fail "could not type $* through mutter"
    fi
    sleep 0.8
}
open_editor() {
    press 'ＭＱ \(β[0-9.]*\)' 内容変更
    im_run "$python" "$here/atspi.py" active 内容変更 || die "the editor did not open and take the keys"
    sleep 0.3
}
# Waits up to 10 s for NAME.txt to be written after $1.
saved() { im_wait 10 test "$profile" -nt "$1"; }
mark() { touch "$work/before"; sleep 1.1; }
yamada_kanji=8e529363 yamada_kana=d4cfc0de

step="typed and confirmed"
open_editor
# The editor opens in 漢字 姓; ｶﾅ(半角) 姓 is two Tabs on.
keys ctrl+a BackSpace
keys y a m a d a space Return
keys Tab Tab BackSpace
keys y a m a d a F8 Return
mark
press 内容変更 内容更新
im_check_saved 1 "$yamada_kanji" 山田 \
    10 "$yamada_kana" ﾔﾏﾀﾞ

step="still composing, 内容更新 pressed by a screen reader"
open_editor
keys Tab Tab BackSpace
keys s a t o u F8
sleep 1 # the conversion shown before the press
mark
press 内容変更 内容更新
im_check_saved 10 bbc4b3 ｻﾄｳ

if ((failures)); then
    im_typed_slots "$profile" | grep -qaE 'yamada|satou' &&
        echo "The program received romaji: with QT_IM_MODULE unset it did not reach the input method by itself." >&2
    echo "$failures check(s) failed; all output in $work" >&2
    exit 1
fi
echo "PASS: typed through $im and Mozc on $compositor (QT_IM_MODULE unset), stored byte for byte"
