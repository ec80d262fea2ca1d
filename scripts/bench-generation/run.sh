#!/usr/bin/env bash
# CPU seconds of `pipeflow-levels generate` against Net's generator (Debian sgt-puzzles)
# per board size class: every stored design of the class, K levels each, one process per design, summed;
# Net makes the same number of boards of the class's size in one process. Medians of REPEAT runs.
#   scripts/bench-generation/run.sh [TOOL] [REPEAT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tool=${1:-$root/build/release/pipeflow-levels}
repeat=${2:-5}
net=${NET:-/usr/games/sgt-net}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Full boards: every cell of a W x H rectangle, the source and the finish on a row above its two top
# corners (as the generated corpus test builds them).
rect() {
    python3 - "$1" "$2" "$work/rect$1x$2.json" <<'PY'
import json, sys
w, h, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
cells = []
for y in range(h + 1):
    for x in range(w):
        top = y == h
        if top and x not in (0, w - 1):
            continue
        link = (1 if x == 0 else 2) if top else 0
        cells.append({"Position": [float(x), 0.0, float(y)], "Rotation": [0.0, 90.0 if top else 0.0, 0.0],
                      "ShapeType": 1, "LinkType": link})
json.dump({"name": f"rect{w}x{h}", "id": {"ChapterNum": 1, "LevelNum": 1}, "Cols": w, "Rows": h + 1, "LevelFeatures": {"GameMode": 0, "StepsNum": 0, "WaterNum": 0},
           "LevelGrid": cells}, open(out, "w"))
PY
    echo "$work/rect$1x$2.json"
}

# Designs of a class: the stored designs whose board is Cols x Rows.
designs() {
    for f in "$root"/assets/levels/*.json; do
        python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["Cols"], d["Rows"], sys.argv[1])' "$f"
    done | awk -v c="$1" -v r="$2" '$1 == c && $2 == r { print $3 }'
}

cpu() { # command... -> CPU seconds (task clock: user + system), finer than time(1)'s centiseconds
    perf stat -x, -e task-clock -o "$work/t" "$@" >/dev/null 2>&1
    awk -F, '/task-clock/ { printf "%.4f\n", $1 / 1000 }' "$work/t"
}

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

measure() { # label count size files...
    local label=$1 count=$2 size=$3
    shift 3
    local total=$(($# * count)) ours=() theirs=()
    for _ in $(seq "$repeat"); do
        local sum=0
        for f in "$@"; do
            sum=$(echo "$sum + $(cpu "$tool" generate --design "$f" --level 1 --count "$count")" | bc)
        done
        ours+=("$sum")
        theirs+=("$(cpu "$net" --generate "$total" "$size")")
    done
    local a b
    a=$(printf '%s\n' "${ours[@]}" | median)
    b=$(printf '%s\n' "${theirs[@]}" | median)
    printf '%-10s %3d designs x %3d  pipeflow %7.3f s  net %7.3f s  ratio %5.2f\n' "$label" "$#" "$count" \
        "$a" "$b" "$(echo "scale=4; $a / $b" | bc)"
}

mapfile -t c55 < <(designs 5 5)
mapfile -t c77 < <(designs 7 7)
mapfile -t c88 < <(designs 8 8)
mapfile -t c79 < <(designs 7 9)
measure 5x5 200 5x5 "${c55[@]}"
measure 7x7 40 7x7 "${c77[@]}"
measure 8x8 30 8x8 "${c88[@]}"
measure 7x9 30 7x9 "${c79[@]}"
measure full11x11 200 11x11 "$(rect 11 11)"
measure full13x11 200 13x11 "$(rect 13 11)"
