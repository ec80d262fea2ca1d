#!/usr/bin/env bash
# Command lines at and past the edges of their ranges, as a tester might type them: each is refused
# with a reason (exit 2) or played correctly, and none makes the sanitizers speak in the asan build.
# Stored records with such values are covered by the data controller's tests.
set -euo pipefail
game=$1
tool=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
design="$assets/levels/$(ls "$assets/levels" | head -1)"

failures=0
# expect NAME RC TEXT -- COMMAND...: the command exits RC and its output (both streams) holds TEXT.
expect() {
    local name=$1 rc=$2 text=$3
    shift 4
    mkdir -p "$work/$name"
    set +e
    (cd "$work/$name" && "$@") >"$work/$name/out" 2>&1
    local got=$?
    set -e
    local problem=""
    [ "$got" -eq "$rc" ] || problem="exited $got, expected $rc"
    grep -qF -- "$text" "$work/$name/out" || problem="$problem; no '$text' in its output"
    ! grep -qE 'runtime error|Sanitizer' "$work/$name/out" || problem="$problem; a sanitizer report"
    if [ -n "$problem" ]; then
        echo "$name: $problem"
        tail -20 "$work/$name/out"
        failures=$((failures + 1))
    fi
}

play() { echo "$game" --headless --data-dir "$work/$1/data"; }

expect level_past_max 2 "at most 1000000, got '2147483647'" -- $(play level_past_max) --autoplay 1 --level 2147483647
expect level_zero 2 "at least 1 and at most 1000000, got '0'" -- $(play level_zero) --autoplay 1 --level 0
# The last level is played and won; the record stays on it.
expect level_max_won 0 '"won":2,"lost":0,"failed":0,"level":1000000' -- \
    $(play level_max_won) --autoplay 2 --level 1000000 --set isAutoLevel=true
expect water_zero 2 "waterSpeed must be a finite number above 0, got '0'" -- \
    $(play water_zero) --autoplay 1 --set waterSpeed=0
expect water_nan 2 "waterSpeed must be a finite number above 0, got 'nan'" -- \
    $(play water_nan) --autoplay 1 --set waterSpeed=nan
expect water_negative 2 "waterSpeed must be a finite number above 0, got '-1'" -- \
    $(play water_negative) --autoplay 1 --set waterSpeed=-1
expect fixed_pipe_min 2 "fixedPipeVer must be at least 1, got '-2147483648'" -- \
    $(play fixed_pipe_min) --autoplay 1 --set fixedPipeVer=-2147483648
expect generate_past_max 2 "bad value '2147483647' for --level" -- \
    "$tool" generate --design "$design" --level 2147483647
expect generate_count_past_max 2 "runs past level 1000000" -- \
    "$tool" generate --design "$design" --level 999999 --count 3
expect generate_last 0 '{"level":1000000,' -- "$tool" generate --design "$design" --level 999999 --count 2
expect stats_past_max 2 "--levels needs a number from 1 to 1000000" -- "$tool" stats --levels 2147483647
expect rotation_past_max 2 "at most 1000000, got '2147483647'" -- \
    "$tool" set-rotation --level 2147483647 --rotation 0,90,0 --out "$work/rotation.json"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
