#!/usr/bin/env bash
# A player who makes mistakes and takes them back still wins; one who wastes the moves of a
# limited-steps level loses it, and the saved record stays on that level.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Undo is offered where the hint button is not, and a move limit holds only without free moves: the
# A/B tests give a new player the hint button and free moves, so these runs switch them off.
undone=$("$game" --headless --autoplay 12 --autoplay-mistakes 2 --set isHaveHint=false --data-dir "$data" 2>/dev/null)
wasted=$("$game" --headless --level 11 --autoplay 1 --autoplay-waste 100 --set isFreeMove=false \
    --data-dir "$data" 2>/dev/null)
again=$("$game" --headless --autoplay 1 --set isFreeMove=false --data-dir "$data" 2>/dev/null)

python3 - "$undone" "$wasted" "$again" <<'PY' || { echo "$undone"; echo "$wasted"; echo "$again"; exit 1; }
import json, sys
runs = [[json.loads(l) for l in a.splitlines() if l.strip()] for a in sys.argv[1:]]
undone, wasted, again = runs
assert all(l["result"] == "win" for l in undone if not l.get("summary")), "a level with undone mistakes was lost"
lost = wasted[0]
assert lost["level"] == 11 and lost["result"] == "lose", "wasting the moves did not lose the level"
assert wasted[-1]["level"] == 11, "a lost level moved the record on"
assert again[0]["level"] == 11 and again[0]["result"] == "win", "the next run did not replay the lost level"
PY
