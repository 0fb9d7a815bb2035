# shellcheck shell=bash
# What the scripts share. Source it from bash; it turns on strict mode.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly root

say() { echo "${0##*/}: $*" >&2; }

die() {
    say "$@"
    exit 1
}

# Building

# Installs those of packages.txt that are missing.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        say "this is not Debian; taking it that you have the likes of packages.txt"
        return
    fi

    local missing sudo=()
    mapfile -t missing < <(comm -23 <(grep '^[^#]' "$root/packages.txt" | sort) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort))
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || sudo=(sudo)
    say "installing with ${sudo[*]:+sudo }apt-get: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}"
}

# configure PRESET: prepares build/PRESET, once.
configure() {
    [[ -f $root/build/$1/build.ninja ]] || cmake -S "$root" --preset "$1"
}

# build PRESET [TARGET...]: into build/PRESET/bin; everything when no target is named.
build() {
    local preset=$1
    shift
    configure "$preset"
    cmake --build "$root/build/$preset" --target "${@:-all}"
}

# Sessions: a scratch folder and background programs, which all go when the script ends.

# Sets $scratch. Comes before any start_ function.
begin_session() {
    scratch=$(mktemp -d -t slot-lobby.XXXXXX)
    spawned=()
    trap end_session EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM

    # The web engine refuses to sandbox itself as root.
    ((EUID != 0)) || export QTWEBENGINE_DISABLE_SANDBOX=1
    # It would also log the stand-in's certificate as an error before it is told to trust it.
    export QTWEBENGINE_CHROMIUM_FLAGS="--log-level=3 ${QTWEBENGINE_CHROMIUM_FLAGS-}"
    # Qt wants a private runtime folder, and complains of a login that gives none.
    if [[ -z ${XDG_RUNTIME_DIR-} ]]; then
        mkdir -m 700 "$scratch/runtime"
        export XDG_RUNTIME_DIR=$scratch/runtime
    fi
}

end_session() {
    trap '' HUP INT TERM
    while ((${#spawned[@]})); do
        stop "${spawned[-1]}"
    done
    rm -rf "$scratch"
}

# spawn COMMAND...: runs it in the background until it is stopped; $! is its process id. In a session of its own,
# a Ctrl-C at the terminal reaches only the script, which then stops the programs in turn, the last started first.
# Job control stays off for it: a job that leads a process group would make setsid fork, and $! name the parent.
spawn() {
    local options=$-
    set +m
    setsid "$@" <&0 &
    spawned+=($!)
    [[ $options != *m* ]] || set -m
}

alive() { kill -0 "$1" 2>/dev/null; }

ended() { ! alive "$1"; }

# stop PID: ends a spawned program, by force if it lingers.
stop() {
    local pid others=()
    for pid in "${spawned[@]}"; do
        [[ $pid == "$1" ]] || others+=("$pid")
    done
    spawned=("${others[@]}")

    kill "$1" 2>/dev/null || return 0
    wait_for 5 ended "$1" || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# wait_for SECONDS COMMAND...: tries the command until it succeeds; fails when the time is up.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS <= deadline)) || return 1
        sleep 0.05
    done
}

# await_start NAME PID LOG COMMAND...: waits for the command to tell that a spawned program is ready.
await_start() {
    local name=$1 pid=$2 log=$3
    shift 3
    wait_for 30 ready_or_ended "$pid" "$@" && alive "$pid" && return
    cat "$log" >&2
    die "$name did not start"
}

ready_or_ended() { ended "$1" || "${@:2}"; }

# Exports DISPLAY. The screen is 1920 x 1080, and has no window manager.
start_xvfb() {
    local number=$scratch/display log=$scratch/xvfb.log
    spawn Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$number" &>"$log"
    await_start Xvfb $! "$log" test -s "$number"
    DISPLAY=:$(<"$number")
    export DISPLAY QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# Exports a session bus with nothing on it but an empty, unlocked keyring. HOME stays the user's, and so does
# XDG_RUNTIME_DIR where the login gives one, so sound and display work as ever.
start_keyring() {
    local home=$scratch/keyring log=$scratch/keyring.log
    mkdir -m 700 "$home"
    keep_browser_on_users_bus

    export DBUS_SESSION_BUS_ADDRESS=unix:path=$home/bus
    spawn dbus-daemon --config-file="$root/scripts/private-bus.conf" --address="$DBUS_SESSION_BUS_ADDRESS" &>"$log"
    await_start "the private bus" $! "$log" on_bus org.freedesktop.DBus

    spawn env -i HOME="$home" XDG_RUNTIME_DIR="$home" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        "$(command -v gnome-keyring-daemon)" --foreground --unlock --components=secrets \
        <<<"$(openssl rand -hex 16)" &>>"$log"
    await_start "the private keyring" $! "$log" on_bus org.freedesktop.secrets
    export SLOT_PRIVATE_KEYRING=1 # tells the tests that they may write to it
}

on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetNameOwner "string:$1" &>/dev/null
}

# A browser that is started from the game looks for its running self on the user's bus.
keep_browser_on_users_bus() {
    local bus=(-u DBUS_SESSION_BUS_ADDRESS)
    [[ -z ${DBUS_SESSION_BUS_ADDRESS-} ]] || bus=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")
    mkdir "$scratch/bin"
    cat >"$scratch/bin/xdg-open" <<EOF
#!/usr/bin/env bash
exec env ${bus[*]@Q} PATH=${PATH@Q} xdg-open "\$@"
EOF
    chmod +x "$scratch/bin/xdg-open"
    PATH=$scratch/bin:$PATH
}

# start_standin BIN [FLAG...]: on free ports.
# Sets $standin_pid, $standin_log, $game_port, $push_port, and the $client_flags that lead to it.
start_standin() {
    local bin=$1
    shift
    standin_log=$scratch/standin.log
    spawn "$bin/slot-standin" --cert "$scratch/standin.pem" "$@" &>"$standin_log"
    standin_pid=$!
    await_start "the stand-in server" "$standin_pid" "$standin_log" grep -q '^ready ' "$standin_log"
    read -r game_port push_port < <(sed -En 's/^ready game=\S+:([0-9]+) push=\S+:([0-9]+)$/\1 \2/p' "$standin_log")
    client_flags=(--game-host "localhost:$game_port" --push-host "localhost:$push_port"
        --trust "$scratch/standin.pem" --data-dir "$scratch/profile")
}

# start_client BIN [FLAG...]: against the stand-in, with its data in $scratch/profile. Sets $client_pid.
start_client() {
    local bin=$1
    shift
    spawn "$bin/slot-lobby" "${client_flags[@]}" "$@"
    # shellcheck disable=SC2034 # for the caller
    client_pid=$!
}
