#!/usr/bin/env bash
# Japanese typed through Fcitx5 and Mozc into the real program on a headless Wayland
# compositor (sway), as a Wayland user runs it: QT_IM_MODULE unset, the program left to
# find the input method itself. Keys come from a virtual keyboard (wtype). What reaches
# NAME.txt is checked byte for byte:
#   - y a m a d a Space Enter into 漢字 姓 gives 山田, y a m a d a F8 Enter into ｶﾅ(半角) 姓
#     gives ﾔﾏﾀﾞ;
#   - s a t o u F8 (ｻﾄｳ) still being composed when a screen reader presses 内容更新 is
#     saved as shown.
# The session (compositor, bus, Fcitx5, Mozc, the program) runs as its own user, see
# session.bash.
#
#   fcitx.sh MQ WORK_PARENT
#
# IM_TEST_QT_IM_MODULE, when set and not empty, is given to the program as QT_IM_MODULE
# (fcitx: the module a user may set by hand).
set -u
if (($# != 2)); then
    echo "usage: fcitx.sh MQ WORK_PARENT" >&2
    exit 2
fi
mq=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=session.bash
source "$here/session.bash"
python=/usr/bin/python3
im_need sway sway
im_need wtype wtype
im_need dbus-daemon dbus-daemon
im_need fcitx5 fcitx5
im_need /usr/lib/mozc/mozc_server mozc-server
im_need /usr/libexec/at-spi-bus-launcher at-spi2-core
ls /usr/lib/*/fcitx5/fcitx5-mozc.so >/dev/null 2>&1 || skip "Fcitx5's Mozc is not installed (Debian package: fcitx5-mozc)"
ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so >/dev/null 2>&1 ||
    skip "Qt 6's Fcitx5 module is not installed (Debian package: fcitx5-frontend-qt6)"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    skip "Qt's Wayland platform is not installed (Debian package: qt6-wayland)"
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi not installed (Debian package: python3-pyatspi)"
module=${IM_TEST_QT_IM_MODULE-}

im_setup "$2/im-fcitx-run"
if ((im_other)); then
    "${as_user[@]}" test -x "$mq" || skip "the user nobody cannot run $mq (a folder on its way is not open to others)"
fi
im_base_env
profile=$work/profile/NAME.txt
im_sample_profile "$profile"
im_mozc_fcitx_config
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
im_start "$work/sway.log" env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.conf"
socket=
sway_up() { socket=$(cd "$work/runtime" 2>/dev/null && ls wayland-* 2>/dev/null | grep -v lock | head -1); [[ -n $socket ]]; }
im_wait 10 sway_up || die "sway did not start: $(tail -5 "$work/sway.log")"
im_env+=(WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway)
im_start_bus
im_run "$python" "$here/atspi.py" announce >"$work/announce.log" 2>&1 ||
    die "no screen reader could be announced: $(cat "$work/announce.log")"
im_start_fcitx

[[ -n $module ]] && im_env+=(QT_IM_MODULE="$module")
im_start "$work/mq.log" "$mq" --profile "$profile"
mq_pid=${im_pids[-1]}

press() { im_run "$python" "$here/atspi.py" press "$1" "$2" || fail "could not press $2"; }
keys() { im_run wtype -d 80 "$@"; sleep 0.8; }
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
keys -M ctrl a -m ctrl -k BackSpace
keys yamada -k space -k Return
keys -k Tab -k Tab -k BackSpace
keys yamada -k F8 -k Return
mark
press 内容変更 内容更新
if saved "$work/before"; then
    im_check_slot "$profile" 1 "$yamada_kanji" 山田
    im_check_slot "$profile" 10 "$yamada_kana" ﾔﾏﾀﾞ
else
    fail "NAME.txt was not saved: $(tail -3 "$work/mq.log")"
fi

step="still composing, 内容更新 pressed by a screen reader"
open_editor
keys -k Tab -k Tab -k BackSpace
keys satou -k F8
sleep 1 # the conversion shown before the press
mark
press 内容変更 内容更新
if saved "$work/before"; then
    im_check_slot "$profile" 10 bbc4b3 ｻﾄｳ
else
    fail "NAME.txt was not saved: $(tail -3 "$work/mq.log")"
fi

if ((failures)); then
    im_typed_slots "$profile" | grep -qaE 'yamada|satou' && [[ -z $module ]] &&
        echo "The program received romaji: with QT_IM_MODULE unset it did not reach Fcitx5 by itself." >&2
    echo "$failures check(s) failed; all output in $work" >&2
    exit 1
fi
echo "PASS: typed through Fcitx5 and Mozc on Wayland (QT_IM_MODULE=${module:-unset}), stored byte for byte"
