#!/usr/bin/env bash
# One game per data folder: while a tester's run plays on a folder, a second run on it is refused at
# once with a clear message and a non-zero exit, and the first run's progress is whole afterwards.
set -euo pipefail
game=$1
data=$(mktemp -d)
first_out=$(mktemp)
trap 'rm -rf "$data" "$first_out"' EXIT

"$game" --headless --autoplay 30 --data-dir "$data" >"$first_out" 2>/dev/null &
first=$!
# Wait for the first run to be playing (it has printed a level) before starting the second.
for _ in $(seq 200); do
    grep -q '"level"' "$first_out" && break
    sleep 0.05
done
grep -q '"level"' "$first_out" || { echo "the first run never started playing"; exit 1; }

set +e
second_err=$("$game" --headless --autoplay 5 --data-dir "$data" 2>&1 >/dev/null)
second_rc=$?
set -e
wait "$first" || { echo "the first run failed"; cat "$first_out"; exit 1; }

[ "$second_rc" -eq 3 ] || { echo "second run exited $second_rc, expected 3"; echo "$second_err"; exit 1; }
grep -q "in use by another Pipeflow game (process $first)" <<<"$second_err" ||
    { echo "second run's message is unclear: $second_err"; exit 1; }

# The first run's thirty won levels are all kept: the next run starts at level 31.
next=$("$game" --headless --autoplay 1 --data-dir "$data" 2>/dev/null)
python3 - "$(tail -1 "$first_out")" "$next" <<'PY'
import json, sys
summary, nxt = json.loads(sys.argv[1]), json.loads(sys.argv[2].splitlines()[0])
assert summary["summary"] and summary["won"] == 30, summary
assert nxt["level"] == 31, f"the next run starts at {nxt['level']}, not 31"
PY
