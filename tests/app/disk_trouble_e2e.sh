#!/usr/bin/env bash
# Saves that survive the disk, as a tester sees them:
# - a data folder on a 1 MB disk holds a long run; once that disk is full, a run reports that its
#   progress was not kept (summary and exit code 4) and nothing saved before is lost;
# - a store that cannot be written (permission denied) is neither renamed nor reset: the run plays on
#   from the stored level and reports that its progress was not kept.
# Where no 1 MB tmpfs can be mounted (no privilege) the full disk is simulated by capping the store's
# size (--setting storage.maxBytes). As root, permissions do not stop writes, so the store is made
# immutable with chattr; where that is not possible either the second part is skipped.
set -euo pipefail
game=$1
base=$(mktemp -d)
data="$base/disk"
mkdir -p "$data"
mounted=0
cleanup() {
    chattr -i "$data/settings.db" 2>/dev/null || true
    chmod -R u+w "$base" 2>/dev/null || true
    [ "$mounted" = 1 ] && umount "$data"
    rm -rf "$base"
}
trap cleanup EXIT
if mount -t tmpfs -o size=1m tmpfs "$data" 2>/dev/null; then mounted=1; fi

summary() { tail -1 <<<"$1"; }
check() { python3 -c "import json,sys; s=json.loads(sys.argv[1]); assert $2, s" "$1"; }

# A long run fits on the small disk: the write-ahead log does not grow with the levels.
run=$("$game" --headless --autoplay 130 --data-dir "$data" 2>/dev/null)
check "$(summary "$run")" 's["won"] == 130 and s["level"] == 131 and "problem" not in s'

# Now the disk is full.
set +e
if [ "$mounted" = 1 ]; then
    dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null
    run=$("$game" --headless --autoplay 5 --data-dir "$data" 2>/dev/null)
else
    run=$("$game" --headless --autoplay 5 --data-dir "$data" --setting storage.maxBytes=4096 2>/dev/null)
fi
rc=$?
set -e
[ "$rc" -eq 4 ] || { echo "a run whose saves failed exited $rc, expected 4"; echo "$run"; exit 1; }
check "$(summary "$run")" 's["saved"] is False and "cannot" in s["problem"]'
rm -f "$data/filler"
# Nothing saved before is lost: the next run starts where the long run stopped, or later.
run=$("$game" --headless --autoplay 1 --data-dir "$data" 2>/dev/null)
check "$(head -1 <<<"$run")" 's["level"] >= 131'
level=$(python3 -c "import json,sys; print(json.loads(sys.argv[1])['level'])" "$(summary "$run")")

# A store the game may not write.
if chattr +i "$data/settings.db" 2>/dev/null; then
    :
elif [ "$(id -u)" != 0 ]; then
    chmod a-w "$data/settings.db" "$data"
else
    echo "cannot make the store unwritable here (no chattr support); skipping that part"
    exit 0
fi
set +e
run=$("$game" --headless --autoplay 3 --data-dir "$data" 2>/dev/null)
rc=$?
set -e
[ "$rc" -eq 4 ] || { echo "a run on an unwritable store exited $rc, expected 4"; echo "$run"; exit 1; }
check "$(head -1 <<<"$run")" "s['level'] == $level"
check "$(summary "$run")" 's["saved"] is False and s["won"] == 3'
if ls "$data" | grep -q corrupt; then echo "the unwritable store was renamed"; ls -l "$data"; exit 1; fi
chattr -i "$data/settings.db" 2>/dev/null || chmod -R u+w "$data"
run=$("$game" --headless --autoplay 1 --data-dir "$data" 2>/dev/null)
check "$(head -1 <<<"$run")" "s['level'] == $level"
