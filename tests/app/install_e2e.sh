#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix, the tree moved elsewhere still finds
# its own assets and plays levels headless from there; the desktop entry and the AppStream data
# pass their validators; icons and the man page are in place; cpack makes a Debian package of it.
# Usage: install_e2e.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}
id=com.kelvo.Pipeflow
cmake --install "$build" --prefix "$work/usr" >"$work/install.log" || fail "cmake --install failed"
# Anywhere it is put, the tree runs from its own files.
mv "$work/usr" "$work/moved"
root=$work/moved
"$root/bin/pipeflow" --version | grep -qx "assets: $root/share/pipeflow/assets" ||
    fail "the installed program does not use its own assets: $("$root/bin/pipeflow" --version)"
(cd / && "$root/bin/pipeflow" --headless --autoplay 3 --data-dir "$work/data" >"$work/play.log" 2>/dev/null) ||
    fail "the installed program did not win its levels: $(cat "$work/play.log")"
tail -1 "$work/play.log" | grep -q '"won":3' || fail "not 3 levels won: $(tail -1 "$work/play.log")"
"$root/bin/pipeflow-levels" verify --assets "$root/share/pipeflow/assets" >/dev/null ||
    fail "the installed assets do not verify"

desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$work/as.log" ||
    fail "appstreamcli validate: $(cat "$work/as.log")"
for size in 16 22 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/$id.png
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG icon at $size"
    # The width and height in the PNG header.
    [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
        fail "icon $size has another size"
done
grep -q '^\.TH PIPEFLOW 6' "$root/share/man/man6/pipeflow.6" || fail "no man page"
grep -q 'autoplay' "$root/share/man/man6/pipeflow.6" || fail "the man page lacks the --help text"

# cpack stages the whole tree on disk again; a failure says why (the error lines and the free space),
# and one that came from the machine (a momentary full disk) gets a second try.
pack() { (cd "$work" && rm -rf deb && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1); }
if ! pack; then
    echo "install test: cpack failed once: $(grep -A3 -i 'error' "$work/cpack.log" | head -20)" >&2
    df -h "$work" >&2 || true
    pack || fail "cpack: $(grep -A3 -i 'error' "$work/cpack.log" | head -20)"
fi
deb=$(ls "$work"/deb/*.deb)
dpkg-deb -c "$deb" >"$work/deb.list"
grep -q './usr/bin/pipeflow$' "$work/deb.list" || fail "the package lacks the program"
grep -q "./usr/share/applications/$id.desktop" "$work/deb.list" || fail "the package lacks the desktop entry"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL"
echo "install test: passed"
