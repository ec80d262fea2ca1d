#!/usr/bin/env bash
# A tester's run of 60 levels on a fresh folder counts no shown ad when the ad network never comes
# up; with the house-ad network up (half of its loads filled, interstitials paced 20 s apart) the
# counters hold exactly the ads the run played through, level by level, rewarded refills of
# used-up undos included. The runs go side by side.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --autoplay 60 --data-dir "$work/down" --setting adnetwork.enabled=false \
    --setting consent.waitSeconds=2 >"$work/down.out" 2>/dev/null &
a=$!
"$game" --headless --autoplay 60 --data-dir "$work/up" --setting adnetwork.fillRate=0.5 \
    --setting adnetwork.loadSeconds=2 --set timeDelayFullAds=20 >"$work/up.out" 2>/dev/null &
b=$!
"$game" --headless --level 40 --autoplay 3 --autoplay-mistakes 4 --set isHaveHint=false --ab 20210727=0 --data-dir "$work/refill" \
    >"$work/refill.out" 2>/dev/null || true
wait $a || true
wait $b || true
down=$(cat "$work/down.out")
up=$(cat "$work/up.out")
refill=$(cat "$work/refill.out")

fail() { echo "$1"; for run in "$down" "$up" "$refill"; do echo "---"; echo "$run"; done; exit 1; }

python3 - "$down" "$up" "$refill" <<'PY' || fail "the ad counts do not match the ads shown"
import json, sys
def lines(text):
    rows = [json.loads(l) for l in text.splitlines() if l.strip()]
    return [r for r in rows if not r.get("summary")], rows[-1]
def shown(levels, kind):
    return sum(l["ads"].count(kind) for l in levels)

down, down_total = lines(sys.argv[1])
assert len(down) == 60 and all(l["result"] == "win" for l in down), "the run without ads did not win 60 levels"
assert all(l["ads"] == [] for l in down), "an ad was listed while the network was down"
assert down_total["adCounters"] == {"show_full_ad": 0, "show_reward_ad": 0}, down_total

up, up_total = lines(sys.argv[2])
assert len(up) == 60 and all(l["result"] == "win" for l in up), "the run with ads did not win 60 levels"
full = shown(up, "interstitial")
assert 0 < full < 60, f"{full} interstitials with half the loads filled"
assert up_total["adCounters"] == {"show_full_ad": full, "show_reward_ad": shown(up, "rewarded")}, up_total

refill, refill_total = lines(sys.argv[3])
assert all(l["result"] == "win" for l in refill), "a level with a rewarded undo refill was lost"
assert all("rewarded" in l["ads"] for l in refill), "the fourth undo did not go through a rewarded ad"
assert refill_total["adCounters"]["show_reward_ad"] == shown(refill, "rewarded"), refill_total
PY
echo "autoplay ads: passed"
