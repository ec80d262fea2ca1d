#!/usr/bin/env bash
# The designers' maintenance commands on a copy of the shipped assets: what they change is written
# back, a failed command writes nothing, and the set still verifies afterwards.
set -euo pipefail
tool=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$assets" "$work/assets"
a="$work/assets"
list="$a/config/ListLevelConfig.json"
variants() { python3 -c "import json,sys; print(sorted({len(e['listRotateConfig']) for e in json.load(open(sys.argv[1]))['listLevelConfig']}))" "$1"; }

"$tool" add-rotations --rotate-ver 4 --assets "$a" >/dev/null
[ "$(variants "$list")" = "[4]" ] || { echo "add-rotations: $(variants "$list")"; exit 1; }
"$tool" remove-rotation --assets "$a" >/dev/null
[ "$(variants "$list")" = "[3]" ] || { echo "remove-rotation: $(variants "$list")"; exit 1; }

# --out leaves the list in place.
before=$(md5sum < "$list")
"$tool" set-rotation --level 7 --rotation 0,180,0 --rotate-ver 2 --assets "$a" --out "$work/list.json" >/dev/null
[ "$(md5sum < "$list")" = "$before" ] || { echo "set-rotation --out changed the assets"; exit 1; }
python3 - "$work/list.json" <<'PY'
import json, sys
entry = json.load(open(sys.argv[1]))["listLevelConfig"][6]
assert entry["listRotateConfig"][1] == {"rotation": [0.0, 180.0, 0.0], "isRotate": True}, entry
PY

# A failing command writes nothing.
if "$tool" set-rotation --level 0 --rotation 0,180,0 --assets "$a" 2>/dev/null; then
    echo "set-rotation accepted level 0"; exit 1
fi
echo '{"listLevelConfig": [{"levelData": "Level_001"}]}' > "$work/broken.json"
cp "$work/broken.json" "$a/config/ListLevelConfig.json"
if "$tool" add-rotations --rotate-ver 3 --assets "$a" 2>/dev/null; then
    echo "add-rotations wrote a list with problems"; exit 1
fi
cmp -s "$work/broken.json" "$a/config/ListLevelConfig.json" || { echo "a failed command rewrote the list"; exit 1; }
cp "$assets/config/ListLevelConfig.json" "$list"

# Reports.
[ "$("$tool" find-tee --assets "$a" | wc -l)" = 1 ] || { echo "find-tee is not one line"; exit 1; }
"$tool" find-weird --assets "$a" >/dev/null || { echo "find-weird found a weird shipped design"; exit 1; }
[ "$("$tool" max-move --assets "$a" | grep -c .)" = 264 ] || { echo "max-move is not one line a design"; exit 1; }
[ "$("$tool" ends --design Level_001 --assets "$a" | tail -2 | tr '\n' ' ')" = "Source count: 1 Finish count: 1 " ] ||
    { echo "ends: $("$tool" ends --design Level_001 --assets "$a")"; exit 1; }

# Trimming a design with tiles off its water path keeps the set valid.
out=$("$tool" trim --design Level_030 --assets "$a")
case $out in *" 0 of "*) echo "trim left every tile: $out"; exit 1 ;; esac
"$tool" verify --assets "$a" >/dev/null
