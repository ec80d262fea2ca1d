#!/usr/bin/env bash
# The game in a real window on a virtual X server, played through the window system: a first start
# where the consent dialog applies shows the consent panel and waits for accept; clicks turn tiles
# (the board changes on screen), solving the level brings up the win screen, next passes through a
# house interstitial closed with its close button and starts level 2, where the undos are used up
# and a rewarded house ad watched to the end gives 5 back; at the phone size the testers' panel
# opens with the corner taps and the typed password, its "Set Level" entry starts level 4 and it
# closes again; level 2 is then finished with the keyboard only (cursor moves, turns, an undo,
# Enter on NEXT); after closing the window a new start goes straight to the level without asking for
# consent again, and a tester's run continues where the window left.
# Usage: window_e2e.sh PIPEFLOW [PNG_OUT [WxH [PANEL_PNG_OUT]]]   (run under xvfb-run; PNG_OUT keeps
# the in-game shot, "" for none; WxH is the window size, 450x800 by default; PANEL_PNG_OUT the open
# panel). With WINDOW_SHOTS_DIR set, the consent panel and the three ad formats are kept there.
set -euo pipefail
exe=$1
png_out=${2:-}
size=${3:-450x800}
panel_png_out=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
shots="python3 $here/window_shots.py"
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy

fail() {
    echo "window test: $*" >&2
    [ -f "$work/game.log" ] && grep -v "^\[Log\]" "$work/game.log" | tail -40 >&2
    exit 1
}
plan() { python3 -c "import json,sys; p=json.load(open('$work/plan.json')); print(eval(sys.argv[1]))" "$1"; }
# Waits up to $2 seconds for the plan to satisfy the Python expression $1 (over p).
wait_plan() {
    for _ in $(seq 1 $(($2 * 10))); do
        if [ -f "$work/plan.json" ] && [ "$(plan "$1" 2>/dev/null)" = True ]; then return 0; fi
        kill -0 "$pid" 2>/dev/null || fail "the game ended early"
        sleep 0.1
    done
    fail "timed out waiting for: $1 (plan: $(cat "$work/plan.json" 2>/dev/null))"
}
shot() { xwd -silent -id "$wid" >"$work/$1.xwd"; }
shots_dir=${WINDOW_SHOTS_DIR:-}
keep() { [ -z "$shots_dir" ] || $shots png "$work/$1.xwd" "$shots_dir/$1.png"; }
click_plan() {
    local x y
    read -r x y < <(plan "'%d %d' % tuple($1)")
    xdotool mousemove --window "$wid" "$x" "$y" click 1
}
# The house-ad network with short countdowns, where the consent dialog applies.
ads=(--setting adnetwork.loadSeconds=0.5 --setting adnetwork.interstitialSeconds=2
    --setting adnetwork.rewardedSeconds=3 --setting adnetwork.consentRegion=applies --set isHaveHint=false)

"$exe" --data-dir "$work/data" --window "$size" --tap-plan "$work/plan.json" "${ads[@]}" >"$work/game.log" 2>&1 &
pid=$!
wait_plan "p['consent']['accept'] is not None" 60
# The consent panel comes up in the first frames, while the window may still be settling: take the
# window that is there once a dump of it works.
wid=
for _ in $(seq 1 50); do
    wid=$(xdotool search --sync --onlyvisible --name '^Pipeflow$' 2>/dev/null | head -1)
    [ -n "$wid" ] && xwd -silent -id "$wid" >/dev/null 2>&1 && break
    wid=
    sleep 0.2
done
[ -n "$wid" ] || fail "no game window"
sleep 0.5
shot consent
keep consent
click_plan "p['consent']['accept']"
wait_plan "not p['consent']['shown'] and p['ready'] and p['state'] == 'playing' and p['level'] == 1 and len(p['taps']) > 0" 60
sleep 1 # let the intro settle
shot before

# Every tap of the solution, clicked into the window.
mapfile -t taps < <(plan "'\n'.join(f'{x} {y}' for x, y in p['taps'])")
first=1
for t in "${taps[@]}"; do
    read -r x y <<<"$t"
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    sleep 0.5
    if [ $first = 1 ]; then
        shot turned
        $shots changed "$work/before.xwd" "$work/turned.xwd" 0.002 || fail "a click did not change the board"
        first=0
    fi
done

wait_plan "p['state'] == 'win' and p['next'] is not None" 60
sleep 0.5
shot win
$shots changed "$work/turned.xwd" "$work/win.xwd" 0.2 || fail "the win screen did not appear"
read -r nx ny < <(plan "'%d %d' % tuple(p['next'])")
read -r r g b < <($shots pixel "$work/win.xwd" "$nx" "$((ny - 28))")
[ "$g" -gt "$r" ] && [ "$g" -gt "$b" ] || fail "no green next button on the win screen (saw $r $g $b)"

xdotool mousemove --window "$wid" "$nx" "$ny" click 1
# The first level end of a run shows an interstitial; its close button comes after the countdown.
wait_plan "p['ad'] is not None and p['ad']['format'] == 'interstitial'" 30
sleep 0.3
shot interstitial
keep interstitial
wait_plan "p['ad']['close'] is not None" 30
click_plan "p['ad']['close']"
wait_plan "p['ad'] is None and p['ready'] and p['state'] == 'playing' and p['level'] == 2 and len(p['taps']) > 1" 60
sleep 1
shot banner
keep banner
[ "$(plan "p['banner']")" = True ] || fail "no banner at the bottom once ads are up"
read -r r g b < <($shots pixel "$work/banner.xwd" 5 "$(($(plan "p['screen'][1]") - 3))")
[ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ] || fail "the banner strip is not white (saw $r $g $b)"

# Use up the three undos: a turn, then undo, three times over.
for left in 2 1 0; do
    click_plan "p['taps'][0]"
    wait_plan "p['ready']" 10
    click_plan "p['undo']['button']"
    wait_plan "p['undo']['count'] == $left and p['ready']" 10
done
# With none left the undo button offers a rewarded ad; watched to the end it gives 5 undos.
click_plan "p['undo']['button']"
wait_plan "p['ad'] is not None and p['ad']['format'] == 'rewarded'" 30
sleep 0.3
shot rewarded
keep rewarded
wait_plan "p['ad']['left'] == 0" 30
sleep 0.3
click_plan "p['ad']['close']"
wait_plan "p['ad'] is None and p['undo']['count'] == 5" 30


# The rest of level 2 with keys only, sent through the X server to the focused window.
xdotool windowfocus --sync "$wid" 2>/dev/null || true
key() { xdotool key "$1"; sleep 0.15; }
key Right # the first key shows the cursor
wait_plan "p['cursor'] is not None" 10
undone=0
for _ in $(seq 1 80); do
    [ "$(plan "p['state'] == 'playing' and len(p['taps']) > 0")" = True ] || break
    # Walk the cursor to the next tile of the plan, one arrow at a time.
    for _ in $(seq 1 40); do
        arrow=$(plan "(lambda c, t: '' if c == t else (('Right' if t[0] > c[0] else 'Left') if abs(t[0]-c[0]) >= abs(t[1]-c[1]) else ('Down' if t[1] > c[1] else 'Up')))(p['cursor'], p['taps'][0])")
        [ -z "$arrow" ] && break
        before=$(plan "p['cursor']")
        key "$arrow"
        wait_plan "p['cursor'] != $before" 5
    done
    [ -z "$arrow" ] || fail "the cursor did not reach $(plan "p['taps'][0]")"
    moves=$(plan "p['moves']")
    key space
    wait_plan "p['moves'] == $moves + 1 and p['ready'] or p['state'] != 'playing'" 10
    if [ $undone = 0 ] && [ "$(plan "p['state']")" = playing ]; then
        # One undo takes that turn back; the plan then asks for it again.
        key z
        wait_plan "p['moves'] == $moves and p['ready']" 10
        undone=1
    fi
done
[ $undone = 1 ] || fail "no undo was tried with the keyboard"
wait_plan "p['state'] == 'win' and p['next'] is not None" 60
key Return
wait_plan "p['ad'] is not None or (p['ready'] and p['state'] == 'playing' and p['level'] == 3)" 60
if [ "$(plan "p['ad'] is not None")" = True ]; then
    wait_plan "p['ad']['close'] is not None" 30
    click_plan "p['ad']['close']"
fi
wait_plan "p['ad'] is None and p['ready'] and p['state'] == 'playing' and p['level'] == 3" 60
sleep 1
final_level=3
# The panel's coordinates below are for the phone size.
if [ "$size" = 450x800 ]; then
    # The testers' panel. At 450 wide its font is 450 / 27 = 16 pixels and a button 32 high; the list
    # starts at a tenth of the height. Seven releases in the top-right corner and one in the bottom-left
    # bring up the password field.
    sleep 1
    shot level2
    # The rewarded ad's close button sits in the top-right corner; a tap outside the corners starts
    # the count afresh.
    xdotool mousemove --window "$wid" 60 560 click 1
    sleep 0.3
    for _ in 1 2 3 4 5 6 7; do
        xdotool mousemove --window "$wid" 440 10 click 1
        sleep 0.15
    done
    xdotool mousemove --window "$wid" 10 790 click 1
    sleep 0.5
    shot password
    $shots changed "$work/level2.xwd" "$work/password.xwd" 0.05 || fail "the corner taps did not open the password field"
    xdotool mousemove --window "$wid" 225 120 click 1
    sleep 0.3
    xdotool type --window "$wid" --delay 40 " WMF807263 "
    sleep 0.5
    shot panel
    $shots changed "$work/password.xwd" "$work/panel.xwd" 0.3 || fail "the password did not unlock the panel"
    # Search for the entry, so it is the first row; replace the level in its field and press it.
    xdotool mousemove --window "$wid" 400 36 click 1
    sleep 0.3
    xdotool type --window "$wid" --delay 40 "set level"
    sleep 0.5
    xdotool mousemove --window "$wid" 185 96 click 1
    sleep 0.3
    xdotool key --window "$wid" End BackSpace BackSpace BackSpace
    xdotool type --window "$wid" --delay 40 "4"
    sleep 0.3
    xdotool mousemove --window "$wid" 255 96 click 1
    wait_plan "p['ready'] and p['state'] == 'playing' and p['level'] == 4" 60
    sleep 0.5
    shot panel4
    xdotool mousemove --window "$wid" 40 36 click 1 # Close
    sleep 0.5
    shot closed
    $shots changed "$work/panel4.xwd" "$work/closed.xwd" 0.3 || fail "the panel did not close"
    # The game takes taps again.
    read -r tx ty < <(plan "'%d %d' % tuple(p['taps'][0])")
    xdotool mousemove --window "$wid" "$tx" "$ty" click 1
    sleep 0.5
    shot level4turned
    $shots changed "$work/closed.xwd" "$work/level4turned.xwd" 0.002 || fail "a click after closing the panel did not turn a tile"
    final_level=4
fi

# Closing the window saves; the next start goes straight to the level, without asking again.
kill -TERM "$pid"
wait "$pid" || fail "the game did not end cleanly after closing"
rm -f "$work/plan.json"
"$exe" --data-dir "$work/data" --window "$size" --tap-plan "$work/plan.json" "${ads[@]}" >"$work/game.log" 2>&1 &
pid=$!
wait_plan "p['ready'] and p['state'] == 'playing' and p['level'] == $final_level" 60
[ "$(plan "p['consent']['everShown']")" = False ] || fail "the second start asked for consent again"
kill -TERM "$pid"
wait "$pid" || fail "the game did not end cleanly after closing"
pid=
[ -n "$png_out" ] && $shots png "$work/before.xwd" "$png_out"
[ -n "$panel_png_out" ] && [ -f "$work/panel.xwd" ] && $shots png "$work/panel.xwd" "$panel_png_out"
"$exe" --headless --autoplay 1 --data-dir "$work/data" >"$work/next.log" 2>/dev/null || true
next=$(head -1 "$work/next.log")
echo "$next" | grep -q "\"level\":$final_level" || fail "the next run did not continue at level $final_level: $next"
echo "window test: passed at $size"
