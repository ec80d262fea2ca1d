#!/usr/bin/env bash
# The hub's configuration as shipped and as a tester sees it: a fresh player is in all thirteen tests
# and plays the group of the newest; --ab puts the player into a group first and refuses what does not
# exist; a faulty test stops the game before it starts, unless in a development run.
set -euo pipefail
game=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "services config test: $*" >&2; exit 1; }

fresh=$("$game" --headless --print-switches --data-dir "$work/fresh" 2>/dev/null)
forced=$("$game" --headless --print-switches --ab 20210727=3 --ab 20210701=2 --data-dir "$work/fresh" 2>/dev/null)
python3 - "$fresh" "$forced" <<'PY' || fail "the switches do not follow the player's groups"
import json, sys
fresh, forced = (json.loads(a) for a in sys.argv[1:])
for run in (fresh, forced):
    g, groups = run["Game"], run["abGroups"]
    assert len(groups) == 13, groups
    v = groups["AB_Puzzle_20210727"]
    assert g["abVersion"] == v
    assert g["levelRotateVer"] == (2 if v == 1 else 1)
    assert g["hintVer"] == (3 if v == 2 else 1)
    assert g["fixedPipeVer"] == (2 if v == 3 else 1)
    assert g["timeDelayFullAds"] == 30 and g["isHaveHint"] and g["isHavePopupRating"]
    assert g["levelDifficultyVer"] == 4 and g["hintVersionType"] == 1
assert forced["abGroups"]["AB_Puzzle_20210727"] == 3 and forced["abGroups"]["AB_Ending_20210701"] == 2
others = {k: v for k, v in fresh["abGroups"].items() if k not in ("AB_Puzzle_20210727", "AB_Ending_20210701")}
assert all(forced["abGroups"][k] == v for k, v in others.items()), "--ab changed other groups"
PY

for bad in 20210726=0 20210727=4 20210727=-1; do
    set +e
    "$game" --headless --print-switches --ab "$bad" --data-dir "$work/fresh" >/dev/null 2>"$work/err"
    rc=$?
    set -e
    [ "$rc" = 2 ] || fail "--ab $bad exited with $rc, not 2"
    grep -q -- "--ab ${bad%%=*}" "$work/err" || fail "--ab $bad: no message naming it: $(cat "$work/err")"
done

# A copy of the assets whose fourth test names a group twice.
mkdir -p "$work/assets"
for d in "$assets"/*; do ln -s "$d" "$work/assets/"; done
rm "$work/assets/config"
mkdir "$work/assets/config"
for f in "$assets"/config/*; do ln -s "$f" "$work/assets/config/"; done
rm "$work/assets/config/ServicesConfig.json"
python3 - "$assets/config/ServicesConfig.json" "$work/assets/config/ServicesConfig.json" <<'PY'
import json, sys
config = json.load(open(sys.argv[1]))
groups = config["abTestConfigs"][3]["ListEventsAB"]
groups[1] = groups[0]
json.dump(config, open(sys.argv[2], "w"))
PY
set +e
PIPEFLOW_ASSETS="$work/assets" "$game" --headless --print-switches --data-dir "$work/broken" >/dev/null 2>"$work/err"
rc=$?
set -e
[ "$rc" != 0 ] || fail "a faulty test did not stop the game"
grep -q "ServicesConfig.json: abTestConfigs\[3\]: AB Duplicate event name:AB_Reskin_20210622" "$work/err" ||
    fail "the message does not name the file, the test and the problem: $(cat "$work/err")"
[ ! -e "$work/broken" ] || fail "the game started half-way (it made its data folder)"

dev=$(PIPEFLOW_DEV=1 PIPEFLOW_ASSETS="$work/assets" "$game" --headless --print-switches --data-dir "$work/dev" 2>"$work/err")
grep -q "AB Duplicate event name:AB_Reskin_20210622" "$work/err" || fail "a development run did not log the fault"
python3 - "$dev" <<'PY' || fail "a development run did not skip the faulty test"
import json, sys
groups = json.loads(sys.argv[1])["abGroups"]
assert "AB_Reskin_20210622" not in groups and len(groups) == 12, groups
PY
echo "services config test: passed"
