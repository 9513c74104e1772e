#!/usr/bin/env bash
# The real program on headless Wayland compositors (sway, and GNOME's mutter where
# installed) with QT_IM_MODULE unset, as a Wayland user runs it: it must reach the input
# method running on the session bus (Fcitx5 or IBus) by itself, leave a setting of the
# user's alone, and start the browser with the environment it was given.
#
#   session.sh MQ WORK_PARENT
#
# Compositors refuse to run as root: as root, everything runs as the user nobody.
set -u
(($# == 2)) || { echo "usage: session.sh MQ WORK_PARENT" >&2; exit 2; }
mq=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sway.bash
source "$here/sway.bash"
wl_need_sway
command -v dbus-daemon >/dev/null || skip "no session bus (Debian package: dbus-daemon)"
wl_need_qt

work=$2/wayland-session-run
rm -rf "$work"
mkdir -p "$work/runtime" "$work/home" "$work/bin" "$work/profile" || exit 1
wl_as_user "$mq"
# The browser is never opened: the launcher's stand-in writes down what it was given.
printf '#!/bin/sh\nenv > "%s/browser-env"\n' "$work" >"$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"

# Everything started here runs in one process group of its own, ended on every way out.
pgids=()
cleanup() {
    local g
    for g in "${pgids[@]}"; do kill -TERM -- "-$g" 2>/dev/null; done
    sleep 0.3
    for g in "${pgids[@]}"; do kill -KILL -- "-$g" 2>/dev/null; done
}
trap cleanup EXIT

base_env=(HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
          PATH="$work/bin:/usr/bin:/bin" LANG=C.UTF-8)
run() { "${as_user[@]}" env -i "${base_env[@]}" "$@"; }
spawn() { # log command...: started in a group of its own
    local log=$1
    shift
    (exec "${as_user[@]}" env -i "${base_env[@]}" setsid "$@" >"$log" 2>&1) &
    pgids+=($!)
}

# The plugins of Qt's input methods that the program has loaded.
loaded_modules() { grep -o -E 'lib(fcitx5|ibus|compose)platforminputcontextplugin' "/proc/$1/maps" 2>/dev/null | sort -u | tr '\n' ' '; }

# Starts the program, waits for its window and reports which module it loaded.
try_program() { # expected-module [VAR=value ...]
    local want=$1 pid i got
    shift
    rm -f "$work/browser-env" "$work/profile/NAME.txt"
    # exec: $! is the program itself, which is ended below.
    (exec "${as_user[@]}" env -i "${base_env[@]}" "${session_env[@]}" "$@" "$mq" --profile "$work/profile/NAME.txt" \
        >"$work/mq-$case.log" 2>&1) &
    pid=$!
    for ((i = 0; i < 100; ++i)); do
        [[ -e $work/browser-env ]] && grep -q platforms/libqwayland "/proc/$pid/maps" 2>/dev/null && break
        sleep 0.05
    done
    sleep 0.5
    got=$(loaded_modules "$pid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [[ -e $work/browser-env ]] || { fail "the program did not start the browser: $(tail -3 "$work/mq-$case.log")"; return; }
    if [[ -n $want ]]; then
        [[ $got == "lib${want}platforminputcontextplugin " ]] || fail "input method module: got [${got}] want [$want]"
    else
        [[ $got != *fcitx5* && $got != *ibus* ]] || fail "input method module: got [${got}] want none of an input method's"
    fi
    grep -E '^(QT_IM_MODULE|IBUS_USE_PORTAL|QT_WAYLAND_DISABLE_WINDOWDECORATION)=' "$work/browser-env" |
        grep -v -F -x -f <(printf '%s\n' '(nothing set by the user)' "$@") && fail "the browser got a variable meant for the program alone"
    ((failures == before)) && echo "ok: $step"
}

# Waits until a name is owned on the session bus.
wait_for_name() {
    local i
    for ((i = 0; i < 100; ++i)); do
        run "${session_env[@]}" dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true' && return 0
        sleep 0.1
    done
    return 1
}

for compositor in sway mutter; do
    command -v $compositor >/dev/null || { echo "($compositor is not installed: not tried)"; continue; }
    bus=$work/bus-$compositor
    spawn "$work/dbus-$compositor.log" dbus-daemon --session --nofork --address="unix:path=$bus"
    for ((i = 0; i < 100; ++i)); do [[ -S $bus ]] && break; sleep 0.05; done
    display=wl-$compositor
    if [[ $compositor == sway ]]; then
        printf 'output HEADLESS-1 resolution 1024x768 position 0 0\nxwayland disable\n' >"$work/sway.conf"
        chmod 644 "$work/sway.conf"
        spawn "$work/sway.log" env WAYLAND_DISPLAY="$display" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
            WLR_RENDERER=pixman DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" sway -c "$work/sway.conf"
        # sway names its own socket.
        display=$(wl_sway_socket)
    else
        spawn "$work/mutter.log" env DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" \
            mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 --wayland-display="$display"
        for ((i = 0; i < 100; ++i)); do [[ -S $work/runtime/$display ]] && break; sleep 0.05; done
    fi
    [[ -S $work/runtime/$display ]] || { fail "$compositor did not start"; continue; }
    session_env=(WAYLAND_DISPLAY="$display" XDG_SESSION_TYPE=wayland DBUS_SESSION_BUS_ADDRESS="unix:path=$bus")

    case=$compositor-none step="$compositor, no input method running" before=$failures
    try_program ""

    if command -v fcitx5 >/dev/null; then
        spawn "$work/fcitx5-$compositor.log" env "${session_env[@]}" fcitx5
        fpgid=${pgids[-1]}
        wait_for_name org.fcitx.Fcitx5 || fail "Fcitx5 did not start on $compositor"
        case=$compositor-fcitx5 step="$compositor, Fcitx5 running" before=$failures
        try_program fcitx5
        case=$compositor-user step="$compositor, the user's own setting" before=$failures
        try_program compose QT_IM_MODULE=compose
        kill -TERM -- "-$fpgid" 2>/dev/null
        sleep 0.5
    else
        echo "(Fcitx5 is not installed: not tried)"
    fi
    if command -v ibus-daemon >/dev/null; then
        spawn "$work/ibus-$compositor.log" env "${session_env[@]}" ibus-daemon --panel disable
        ipgid=${pgids[-1]}
        wait_for_name org.freedesktop.IBus || fail "IBus did not start on $compositor"
        case=$compositor-ibus step="$compositor, IBus running" before=$failures
        try_program ibus
        kill -TERM -- "-$ipgid" 2>/dev/null
    else
        echo "(IBus is not installed: not tried)"
    fi
done

if ((failures)); then
    echo "$failures check(s) failed; all output in $work" >&2
    exit 1
fi
echo "PASS: on Wayland the program reached the running input method by itself"
