# Shared by the input method tests (sourced, not run): a work folder, the user the
# session runs as, and the end of everything started, however the script ends.
#
# Mozc's server refuses to run as root, and sway too: as root, the whole session runs as
# the user nobody. Everything started carries IM_TEST_RUN=<work folder> in its
# environment; at the end, what the test started is ended, and then whatever still
# carries that mark (Mozc's server and the input method's helpers detach from their
# parents).

im_pids=()
failures=0
fail() { echo "FAIL${step:+ ($step)}: $*" >&2; failures=$((failures + 1)); }
die() { fail "$@"; echo "(all output in ${work:-the work folder})" >&2; exit 1; }
ok() { echo "ok: $*"; }
skip() { echo "SKIP: $*" >&2; exit 77; }

im_need() { # tool package
    command -v "$1" >/dev/null 2>&1 || [[ -x $1 ]] || skip "$1 not installed (Debian package: $2)"
}

# Makes the work folder $1 (emptied) and decides who runs the session.
im_setup() {
    work=$1
    # What a run in the same folder left behind, if it was killed before it could end it.
    local left
    left=$(im_marked)
    # shellcheck disable=SC2086
    [[ -n $left ]] && im_end $left
    rm -rf "$work"
    mkdir -p "$work/home" "$work/runtime" "$work/bin" "$work/profile" || exit 1
    # Killed itself (a test's time out), the script takes with it what it started directly.
    as_user=()
    im_other=0
    if (($(id -u) == 0)); then
        command -v setpriv >/dev/null || skip "running as root without setpriv to become another user"
        getent passwd nobody >/dev/null || skip "running as root, and there is no user nobody to run as"
        chown -R nobody:nogroup "$work"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --pdeathsig KILL)
        im_other=1
    elif command -v setpriv >/dev/null; then
        as_user=(setpriv --pdeathsig KILL)
    fi
    chmod 700 "$work/runtime"
    # The browser the program starts at start-up: none.
    printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open"
    chmod 755 "$work/bin/xdg-open"
    trap im_cleanup EXIT
    trap 'exit 143' TERM INT HUP
}

# The session's own environment, nothing of the caller's.
im_env=()
im_base_env() {
    im_env=(HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
        PATH="$work/bin:/usr/bin:/bin" LANG=C.UTF-8 IM_TEST_RUN="$work")
}

# Runs a command as the session's user, in its environment, and waits for it, a minute
# at most.
im_run() { timeout -k 5 60 "${as_user[@]}" env -i "${im_env[@]}" "$@"; }

# Starts a command as the session's user in the background; its pid is the command's
# own (no shell in between), so that ending it ends the command.
im_start() { # log command...
    local log=$1
    shift
    "${as_user[@]}" env -i "${im_env[@]}" "$@" >"$log" 2>&1 &
    im_pids+=($!)
}

# The processes that carry this run's mark, whoever started them.
im_marked() {
    local p mark="IM_TEST_RUN=$work"
    for p in /proc/[0-9]*; do
        [[ ${p#/proc/} == "$$" ]] && continue
        { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "$mark" && echo "${p#/proc/}"
    done
}

# Ends each process with TERM, then KILL after 2 s.
im_end() {
    local pid i
    for pid in "$@"; do kill "$pid" 2>/dev/null; done
    for ((i = 0; i < 20; ++i)); do
        local alive=0
        for pid in "$@"; do
            [[ $(ps -o stat= -p "$pid" 2>/dev/null) == [^Z]* ]] && alive=1 # a zombie has ended
        done
        ((alive)) || break
        sleep 0.1
    done
    for pid in "$@"; do kill -9 "$pid" 2>/dev/null; done
}

im_cleanup() {
    local i reversed=()
    # Clients first, servers last.
    for ((i = ${#im_pids[@]} - 1; i >= 0; --i)); do reversed+=("${im_pids[i]}"); done
    ((${#reversed[@]})) && im_end "${reversed[@]}"
    for i in "${reversed[@]}"; do wait "$i" 2>/dev/null; done
    im_pids=()
    local left
    left=$(im_marked)
    if [[ -n $left ]]; then
        # shellcheck disable=SC2086
        im_end $left
    fi
}

# Waits up to $2 seconds for the command $1... to succeed.
im_wait() { # seconds command...
    local limit=$1 i
    shift
    for ((i = 0; i < limit * 10; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A private session bus, as a desktop session has; exports nothing, sets im_env.
im_start_bus() {
    im_start "$work/bus.log" dbus-daemon --session --nofork --address="unix:path=$work/runtime/bus"
    im_wait 10 test -S "$work/runtime/bus" || die "the session bus did not start: $(cat "$work/bus.log")"
    im_env+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/bus")
}

# The sample profile at $1, but with x in 漢字 姓 (slot 1) and ｶﾅ 姓 (slot 10), so that
# what is typed there cannot be mistaken for what was there.
im_sample_profile() {
    awk 'BEGIN { RS = ORS = "\r\n" } NR == 3 || NR == 12 { $0 = "x" } { print }' "$here/../data/sample_NAME.txt" >"$1"
}

# Line $2 (from 1) of the file $1 as hex bytes, without its CR LF.
im_line_hex() { awk -v n="$2" 'BEGIN { RS = "\r\n" } NR == n { printf "%s", $0 }' "$1" | od -An -tx1 | tr -d ' \n'; }

# Checks that slot $2's line of the profile $1 is the bytes $3 (hex) and says $4 if so.
im_check_slot() { # profile slot hex text
    local got
    got=$(im_line_hex "$1" $(($2 + 2)))
    if [[ $got == "$3" ]]; then
        ok "NAME.txt holds $4 for slot $2 ($3)"
    else
        fail "slot $2 is stored as [$got] ($(im_line_hex "$1" $(($2 + 2)) | xxd -r -p | iconv -f CP932 -t UTF-8 2>/dev/null)), want [$3] ($4)"
    fi
}

# Once the script's saved says NAME.txt ($profile) was written after $work/before, checks
# each slot given as im_check_slot does.
im_check_saved() { # slot hex text [slot hex text...]
    if ! saved "$work/before"; then
        fail "NAME.txt was not saved: $(tail -3 "$work/mq.log")"
        return
    fi
    while (($#)); do
        im_check_slot "$profile" "$1" "$2" "$3"
        shift 3
    done
}

# Mozc on from the start, in hiragana, as a Japanese desktop has it: IBus's Mozc.
im_mozc_ibus_config() {
    mkdir -p "$work/home/.config/mozc"
    cat >"$work/home/.config/mozc/ibus_config.textproto" <<'CONF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
CONF
}

# The same for Fcitx5: Mozc the input method, on in every window from the start.
im_mozc_fcitx_config() {
    mkdir -p "$work/home/.config/fcitx5"
    cat >"$work/home/.config/fcitx5/profile" <<'CONF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
CONF
    cat >"$work/home/.config/fcitx5/config" <<'CONF'
[Behavior]
ActiveByDefault=True
ShareInputState=All
CONF
}

# IBus on the session bus with Mozc its engine; waits for both, 10 s each.
im_start_ibus() {
    im_start "$work/ibus.log" ibus-daemon --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf
    ibus_up() { [[ $(im_run ibus address 2>/dev/null) == unix:* ]]; }
    im_wait 10 ibus_up || die "ibus-daemon did not start: $(tail -5 "$work/ibus.log")"
    mozc_on() { im_run ibus engine mozc-jp >/dev/null 2>&1; [[ $(im_run ibus engine 2>/dev/null) == mozc-jp ]]; }
    im_wait 10 mozc_on || die "IBus did not take Mozc: $(tail -5 "$work/ibus.log")"
}

# Fcitx5 on the session bus (Mozc from im_mozc_fcitx_config); waits 10 s for it.
im_start_fcitx() {
    im_start "$work/fcitx5.log" fcitx5 --verbose '*=3'
    fcitx_up() { im_run fcitx5-remote >/dev/null 2>&1; }
    im_wait 10 fcitx_up || die "Fcitx5 did not start: $(tail -5 "$work/fcitx5.log")"
}

# The lines of the slots typed into (漢字 姓, ｶﾅ 姓) of the profile $1, to tell romaji there
# from the sample's own (its mail address holds yamada).
im_typed_slots() { awk 'BEGIN { RS = "\r\n" } NR == 3 || NR == 12' "$1"; }
