#!/usr/bin/env bash
# scripts/run's choice of program and arguments, on a copy of the script in a
# folder of stand-ins: deps.sh and cmake do nothing, and each program prints
# the arguments it got (the desktop one exits as its variable says).
set -uo pipefail
SCRIPTS="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/scripts" "$work/bin" "$work/root/build/hosts/sim" "$work/root/build/hosts/desktop"
cp "$SCRIPTS/run" "$SCRIPTS/jobs.sh" "$SCRIPTS/demo.sim" "$work/root/scripts/"
echo 'exit 0' >"$work/root/scripts/deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho "sim $*"\n' >"$work/root/build/hosts/sim/grubblestomps-sim"
printf '#!/bin/sh\necho "desktop $*"\nexit "${DESKTOP_EXIT:-0}"\n' >"$work/root/build/hosts/desktop/grubblestomps"
chmod +x "$work/bin/cmake" "$work/root/build/hosts/sim/grubblestomps-sim" "$work/root/build/hosts/desktop/grubblestomps"
demo="$work/root/scripts/demo.sim"
failed=0
passed=0

check() { # WHAT DISPLAY DESKTOP_EXIT EXPECTED-STDOUT EXPECTED-IN-STDERR ARGS...
    local what="$1" display="$2" desktopExit="$3" expected="$4" said="$5"
    shift 5
    local out err
    out="$(env -u WAYLAND_DISPLAY -u GRUBBLESTOMPS_HEADLESS PATH="$work/bin:$PATH" DISPLAY="$display" \
        DESKTOP_EXIT="$desktopExit" bash "$work/root/scripts/run" "$@" 2>"$work/err")"
    err="$(cat "$work/err")"
    if [[ "$out" == "$expected" && "$err" == *"$said"* ]]; then
        passed=$((passed + 1))
    else
        printf '%s:\n  stdout %s\n  wanted %s\n  stderr %s\n  wanted in it %s\n' "$what" "$out" "$expected" \
            "$err" "$said"
        failed=$((failed + 1))
    fi
}

check "no display: the demo's summary with its seed" "" 0 \
    "sim --summary --seed 7 --script $demo" "the headless runner plays scripts/demo.sim; what happened"
check "the window's size without a display is dropped with a word" "" 0 \
    "sim --summary --seed 7 --script $demo" "--size: the window's options have no effect without a display" \
    --size 480x640
check "both window options, one inline, around one the runner has" "" 0 \
    "sim --summary --seed 7 --script $demo --data-dir /tmp/d" "--size --quiet: the window's options" \
    --size=480x640 --data-dir /tmp/d --quiet
check "a script of one's own prints its event log" "" 0 \
    "sim --script my.sim --seed 3" "event log" --script my.sim --seed 3
check "a display: the window, with every argument" ":5" 0 "desktop --size 480x640" "desktop window" \
    --size 480x640
check "a window that can't open: the demo, without the window's arguments" ":5" 3 \
    "desktop --size 480x640
sim --summary --seed 7 --script $demo" "no window could be opened" --size 480x640

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
