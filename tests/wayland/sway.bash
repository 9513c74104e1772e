# Shared by the scripts in this folder (sourced, not run): the checks before a start, who
# runs the session and the socket sway makes.
#
# sway refuses to run as root: as root, everything runs as the user nobody.

failures=0
fail() { echo "FAIL${step:+ ($step)}: $*" >&2; failures=$((failures + 1)); }
die() { fail "$@"; echo "(all output in $work)" >&2; exit 1; }
skip() { echo "SKIP: $*" >&2; exit 77; }

wl_need_sway() { command -v sway >/dev/null || skip "no Wayland compositor to test with (Debian package: sway)"; }
wl_need_qt() {
    ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
        skip "Qt's Wayland platform is not installed (Debian package: qt6-wayland)"
}

# Sets as_user to what runs a command as the session's user: as root, hands $work to the
# user nobody, who must be able to run each program given. setpriv's own options go before
# "--".
wl_as_user() { # [setpriv-option... --] program...
    local options=() f
    if [[ " $* " == *" -- "* ]]; then
        while [[ $1 != -- ]]; do options+=("$1"); shift; done
        shift
    fi
    as_user=()
    if (($(id -u) == 0)); then
        command -v setpriv >/dev/null || skip "running as root without setpriv to become another user"
        chown -R nobody:nogroup "$work"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${options[@]}")
        for f in "$@"; do
            "${as_user[@]}" test -x "$f" || skip "the user nobody cannot run $f (a folder on its way is not open to others)"
        done
    fi
    chmod 700 "$work/runtime"
}

# Prints the name of the socket sway made in $work/runtime, once it has made one (5 s at most).
wl_sway_socket() {
    local socket
    for _ in $(seq 100); do
        socket=$(cd "$work/runtime" 2>/dev/null && ls wayland-* 2>/dev/null | grep -v lock | head -1)
        [[ -n $socket ]] && { echo "$socket"; return 0; }
        sleep 0.05
    done
    return 1
}
