#!/usr/bin/env bash
# Runs a command with a private PulseAudio server (one null sink, consuming audio in real time)
# as the session's sound server, for tests of the engine's output through a real server.
# usage: run-with-pulse.sh COMMAND [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/pulse-lib.sh"
work=$(mktemp -d)
pa=""
cleanup() {
    [ -n "$pa" ] && kill "$pa" 2>/dev/null && wait "$pa" 2>/dev/null
    # a server that a test started again in place of the first (pulse-again.sh)
    [ -f "$work/again.pid" ] && kill "$(cat "$work/again.pid")" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
start_null_pulse "$work"
export TARVO_TEST_PULSE_PID="$pa" # for a test of the server going away
export TARVO_TEST_PULSE_AGAIN="$here/pulse-again.sh $work" # and of it coming back
"$@"
