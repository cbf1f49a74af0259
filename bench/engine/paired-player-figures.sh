#!/usr/bin/env bash
# Two builds of the player measured at the same time, each under its own Xvfb and sound server
# (player-thread-figures.sh twice at once), so that the machine's drift falls on both alike: on
# a shared virtual machine one build's CPU moves by a third between runs minutes apart, far more
# than most changes worth measuring. The players use about 1 % of a core each and barely meet.
# Prints each round's player and main-thread CPU of both builds, then their means; the build
# started first alternates.
#
# Usage: paired-player-figures.sh BUILD_A BUILD_B [ROUNDS] [SECONDS]
set -euo pipefail
usage="usage: $0 BUILD_A BUILD_B [ROUNDS] [SECONDS]"
builds=("${1:?$usage}" "${2:?$usage}")
rounds=${3:-3}
seconds=${4:-20}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# "PLAYER MAIN" CPU in % from one report; the main thread is the busiest one named tarvo.
figures() {
    awk '/player CPU/ { p = $3 } /thread tarvo / && m == "" { m = $4 }
         END { if (p == "" || m == "") exit 1; print p, m }' "$1"
}

printf '%-5s  %-18s  %-18s\n' round "A player / main %" "B player / main %"
for round in $(seq "$rounds"); do
    first=$(((round + 1) % 2)) # 0 (A) in odd rounds, 1 (B) in even ones
    second=$((1 - first))
    bash "$here/player-thread-figures.sh" "${builds[$first]}" "$seconds" >"$out/$first" 2>&1 &
    one=$!
    sleep 1
    bash "$here/player-thread-figures.sh" "${builds[$second]}" "$seconds" >"$out/$second" 2>&1 &
    two=$!
    wait "$one" "$two" || { cat "$out/0" "$out/1" >&2; exit 1; }
    read -r pa ma < <(figures "$out/0") || { cat "$out/0" >&2; exit 1; }
    read -r pb mb < <(figures "$out/1") || { cat "$out/1" >&2; exit 1; }
    printf '%-5s  %-18s  %-18s\n' "$round" "$pa / $ma" "$pb / $mb"
    echo "$pa $ma $pb $mb" >>"$out/all"
done
awk '{ for (i = 1; i <= 4; ++i) s[i] += $i } END {
    printf "mean   %-18s  %-18s\n", sprintf("%.2f / %.2f", s[1] / NR, s[2] / NR),
        sprintf("%.2f / %.2f", s[3] / NR, s[4] / NR) }' "$out/all"
