#!/usr/bin/env bash
# The designers' tool turns a spreadsheet's CSV export into the stage table the game loads.
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Level Start,Divide,Min Pipe (count),Max Pipe,Pipe Win Ratio,Wrong Pipe Win Ratio,Path Complex,Path Type,Limit Move\r\n1,0,4,12,40,60,1,Single,2\r\n21,5,10,20,50,70,2,Double,1.8\r\n' > "$work/stages.csv"
"$tool" import-stages --csv "$work/stages.csv" --out "$work/AutoLevelSheetConfig.json" >/dev/null
python3 - "$work/AutoLevelSheetConfig.json" <<'PY'
import json, sys
stages = json.load(open(sys.argv[1]))["listStage"]
assert [s["levelStart"] for s in stages] == [1, 21], stages
assert stages[1]["divide"] == 5 and stages[1]["pathType"] == "Double" and abs(stages[1]["limitMove"] - 1.8) < 1e-6
PY
# Without an access token the sheet service is not asked.
if "$tool" import-stages --sheet "https://docs.example/spreadsheets/d/X/edit#gid=1" --out "$work/x.json" 2>/dev/null; then
    echo "import from the sheet service ran without an access token"; exit 1
fi
# A sheet that yields no stage, or is not the stage table, is refused and nothing is written.
printf '' > "$work/empty.csv"
printf 'Name,Score\r\nann,3\r\n' > "$work/other.csv"
printf 'Level Start,Divide,Min Pipe (count),Max Pipe,Pipe Win Ratio,Wrong Pipe Win Ratio,Path Complex,Path Type,Limit Move\r\n' > "$work/titles.csv"
for bad in empty other titles; do
    set +e
    "$tool" import-stages --csv "$work/$bad.csv" --out "$work/$bad.json" 2>/dev/null
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || { echo "import of $bad.csv exited $rc, expected 2"; exit 1; }
    [ ! -e "$work/$bad.json" ] || { echo "import of $bad.csv wrote a table"; exit 1; }
done
