#!/usr/bin/env bash
# A 20-level tester's run leaves the level events in the analytics file, one JSON line each, in the
# order they happened and with their parameters; the deployment setting turns the file off.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --autoplay 20 --data-dir "$work/run" >"$work/run.out" 2>/dev/null
python3 - "$work/run/analytics.jsonl" <<'PY' || { tail -5 "$work/run.out"; exit 1; }
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert lines, "the analytics file is empty"
assert len({l["user_id"] for l in lines}) == 1, "more than one user id"
assert [l["time"] for l in lines] == sorted(l["time"] for l in lines), "lines out of time order"
events = [l for l in lines if l["type"] == "event"]
assigned = [e for e in events if "version" in e["params"]]
assert len(assigned) == 13, "not one assignment event per A/B test"

def level_of(e):
    return e["params"].get("level")

order = ["play_level", "play_level_first_time", "game_over", "win", "click_btn_next"]
position = 0
for level in range(1, 21):
    for name in order:
        while position < len(events) and not (events[position]["name"] == name and level_of(events[position]) == level):
            stray = events[position]
            if level_of(stray) is not None and stray["name"] in order:
                raise AssertionError(f"{stray['name']} of level {level_of(stray)} where {name} of level {level} was due")
            position += 1
        assert position < len(events), f"no {name} for level {level}"
        e = events[position]["params"]
        assert e["count"] == level and e["Dx"] == 1 and e["Dy"] == 1, (name, e)
        if name == "win":
            assert isinstance(e["move"], int) and e["tactical"] in ("from_begin", "from_end", "from_mix")
            assert 0 <= e["fail_ratio"] <= 1
        if name == "game_over":
            assert isinstance(e["time"], int)
        position += 1
props = [l for l in lines if l["type"] == "user_property" and l["name"] == "Level"]
# The 20th "next" starts level 21 before the run ends.
assert [p["params"]["value"] for p in props][:20] == [str(n) for n in range(1, 21)], "Level properties"
for e in events:
    if e["name"].startswith("click_rating_btn_"):
        assert "show_times" in e["params"], e
PY

"$game" --headless --autoplay 2 --setting analytics.file.enabled=false --data-dir "$work/off" >/dev/null 2>&1
[ ! -e "$work/off/analytics.jsonl" ] || { echo "the analytics file was written although switched off"; exit 1; }
echo "analytics test: passed"
