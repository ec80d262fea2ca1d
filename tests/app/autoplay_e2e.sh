#!/usr/bin/env bash
# Plays levels the way a player does in two runs of the game program on one data folder: every
# level is won with as many taps as the design needs, and the second run continues where the first
# stopped.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

first=$("$game" --headless --autoplay 6 --data-dir "$data" 2>/dev/null)
second=$("$game" --headless --autoplay 2 --data-dir "$data" 2>/dev/null)

fail() { echo "$1"; echo "first run:"; echo "$first"; echo "second run:"; echo "$second"; exit 1; }

python3 - "$first" "$second" <<'PY' || fail "autoplay runs did not behave"
import json, sys
first = [json.loads(l) for l in sys.argv[1].splitlines() if l.strip()]
second = [json.loads(l) for l in sys.argv[2].splitlines() if l.strip()]
levels = [l for l in first + second if not l.get("summary")]
assert all(l["result"] == "win" for l in levels), "a level was not won"
assert all(l["taps"] == l["minMove"] for l in levels), "taps differ from the design's minimum"
assert [l["level"] for l in levels] == list(range(1, 9)), "levels do not run on across the restart"
assert first[-1]["summary"] and first[-1]["level"] == 7
PY
