#!/usr/bin/env bash
# A second start on a headless Wayland compositor (sway, which offers xdg-activation) brings
# the running palette to the front with the activation token a launcher gave it; a token
# the compositor does not know changes nothing and breaks nothing.
#
#   activate.sh MQ WLTOKEN WORK_PARENT
#
# sway refuses to run as root: as root, everything runs as the user nobody.
set -u
if (($# != 3)); then
    echo "usage: activate.sh MQ WLTOKEN WORK_PARENT" >&2
    exit 2
fi
mq=$1 wltoken=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=sway.bash
source "$here/sway.bash"
wl_need_sway
command -v swaymsg >/dev/null || skip "no swaymsg (Debian package: sway)"
[[ -x $wltoken ]] || skip "wltoken was not built (Debian package: libwayland-dev)"
wl_need_qt

work=$3/wayland-activate-run
rm -rf "$work"
mkdir -p "$work/one" "$work/other" "$work/runtime" "$work/home" "$work/bin" || exit 1
cp "$here/../data/sample_NAME.txt" "$work/one/NAME.txt" && cp "$here/../data/sample_NAME.txt" "$work/other/NAME.txt" || exit 1
printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open"
chmod 755 "$work/bin/xdg-open"
wl_as_user "$mq" "$wltoken"
run() { "${as_user[@]}" env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:/usr/bin:/bin" "$@"; }

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT
ok() { echo "ok: $*"; }

cat >"$work/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x1024 position 0 0
xwayland disable
focus_follows_mouse no
focus_on_window_activation focus
CONF
# (sway's default only marks the window urgent; this one, like GNOME's and KDE's, raises a
# window that presents a valid token.)
chmod 644 "$work/sway.conf"
# exec: $! is sway itself, which the clean-up ends (a function run in the background would
# leave it running).
(exec "${as_user[@]}" env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:/usr/bin:/bin" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.conf" >"$work/sway.log" 2>&1) &
pids+=($!)
socket=$(wl_sway_socket) ipc=
for _ in $(seq 100); do
    ipc=$(ls "$work/runtime"/sway-ipc.*.sock 2>/dev/null | head -1)
    [[ -n $ipc ]] && break
    sleep 0.05
done
[[ -n $socket && -n $ipc ]] || die "sway did not start: $(tail -5 "$work/sway.log")"
client() { run WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"; }
# The same in the background (with &): the process started there is the program itself, so
# that $! is the pid sway reports for its window.
spawn() { exec "${as_user[@]}" env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:/usr/bin:/bin" \
    WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"; }
# The process whose window has the focus.
focused() {
    run swaymsg -s "$ipc" -t get_tree -r |
        python3 -c 'import json, sys
def walk(n):
    if n.get("focused") and n.get("pid"): print(n["pid"]); return True
    return any(walk(c) for c in n.get("nodes", []) + n.get("floating_nodes", []))
walk(json.load(sys.stdin))'
}
windows() { run swaymsg -s "$ipc" -t get_tree -r | grep -c '"pid"'; }
wait_focus() { for _ in $(seq 100); do [[ $(focused) == "$1" ]] && return 0; sleep 0.05; done; return 1; }

step="start-up"
spawn "$mq" --profile "$work/one/NAME.txt" >"$work/one.log" 2>&1 &
first=$!
pids+=("$first")
wait_focus "$first" || die "the palette did not open with the focus: $(cat "$work/one.log")"
# Another window takes the focus; its own palette, on another profile.
spawn "$mq" --profile "$work/other/NAME.txt" >"$work/other.log" 2>&1 &
other=$!
pids+=("$other")
wait_focus "$other" || die "the other palette did not take the focus: $(cat "$work/other.log")"

step="a token the compositor does not know"
client env XDG_ACTIVATION_TOKEN=not-a-token "$mq" --profile "$work/one/NAME.txt" >"$work/second.log" 2>&1
rc=$?
((rc == 0)) && ok "the second start leaves at once" || fail "the second start ended with $rc: $(cat "$work/second.log")"
sleep 0.5
[[ $(focused) == "$other" ]] && ok "an unknown token brings nothing forward" || fail "the focus went to $(focused)"
kill -0 "$first" 2>/dev/null && ok "the running copy runs on" || fail "the running copy ended"

step="a launcher's token"
token=$(client "$wltoken" com.example.mq) || die "no token from the compositor"
[[ -n $token ]] || die "an empty token"
client env XDG_ACTIVATION_TOKEN="$token" "$mq" --profile "$work/one/NAME.txt" >"$work/second.log" 2>&1
rc=$?
((rc == 0)) && ok "the second start leaves at once" || fail "the second start ended with $rc: $(cat "$work/second.log")"
wait_focus "$first" && ok "the running palette came to the front with the second start's token" ||
    fail "the focus stayed with $(focused), not the running palette $first"
(($(windows) == 2)) && ok "still two palettes" || fail "$(windows) windows"

if ((failures)); then
    echo "$failures check(s) failed; all output in $work" >&2
    exit 1
fi
echo "PASS: a second start on Wayland hands its token over and the palette comes forward"
