#!/usr/bin/env bash
# Starts a sound server like run-with-pulse.sh's, on the same socket in WORK, in place of one
# that ended (a test of the server coming back); prints its pid. run-with-pulse.sh ends it.
# usage: pulse-again.sh WORK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/pulse-lib.sh"
pa=""
start_null_pulse "$1" >&2
echo "$pa" >"$1/again.pid"
echo "$pa"
