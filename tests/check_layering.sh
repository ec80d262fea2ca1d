#!/usr/bin/env bash
# Fails when game code outside src/platform includes a system library header directly.
set -u
src=$1
hits=$(grep -rnE '#\s*include\s*[<"](SDL|GL/|GLES|epoxy|sqlite3|curl/|openssl/|imgui|gio/|glib|dbus/|libnotify/)' "$src" \
    --include='*.h' --include='*.hpp' --include='*.cpp' | grep -v "^$src/platform/" || true)
if [ -n "$hits" ]; then
    echo "system headers included outside src/platform:"
    echo "$hits"
    exit 1
fi
exit 0
