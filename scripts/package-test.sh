#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from a configured build folder, installed with
# apt, its desktop entry, statement types, icons, metadata and manual checked, the installed program
# started under Xvfb and left to quit on its own, then the package removed again.
# Usage: scripts/package-test.sh BUILD_DIR (run as root or with sudo; test.sh runs it).
set -euo pipefail
build="$(cd "${1:?usage: package-test.sh BUILD_DIR}" && pwd)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

cmake --build "$build" --parallel "$(nproc)" --target kestrava kestrava-cli kestrava-cli-manual kestrava-icon-files \
    kestrava-mime-file
rm -f "$build"/kestrava_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/kestrava_*.deb)"
echo "package: $deb"
contents="$(dpkg-deb -c "$deb")"
grep -q '/usr/share/man/man1/kestrava-cli.1' <<<"$contents" || { echo "no manual page in the package"; exit 1; }
grep -q '/usr/share/bash-completion/completions/kestrava-cli$' <<<"$contents" \
    || { echo "no bash completion in the package"; exit 1; }

$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
home="$(mktemp -d)"
cleanup() {
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kestrava >/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

app=com.veltrane.Kestrava
for file in /usr/bin/kestrava /usr/bin/kestrava-cli /usr/share/applications/$app.desktop \
    /usr/share/metainfo/$app.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$app.svg \
    /usr/share/icons/hicolor/48x48/apps/$app.png /usr/share/icons/hicolor/256x256/apps/$app.png \
    /usr/share/mime/packages/kestrava-statements.xml; do
    [ -s "$file" ] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate /usr/share/applications/$app.desktop
appstreamcli validate --no-net --pedantic /usr/share/metainfo/$app.metainfo.xml >/dev/null \
    || appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml
kestrava-cli --version
kestrava-cli demo "$home/smoke" --transactions 500 && kestrava-cli check "$home/smoke" >/dev/null

# The statement types are known to the system, and the program opens them (for a user with no choice
# of their own: a fresh home).
grep -q "application/x-ofx=.*$app.desktop" /usr/share/applications/mimeinfo.cache
printf 'OFXHEADER:100\nDATA:OFXSGML\n<OFX>\n</OFX>\n' >"$home/statement.ofx"
cp "$home/statement.ofx" "$home/statement.qfx"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for statement in statement.ofx statement.qfx; do
    type="$(xdg-mime query filetype "$home/$statement")"
    handler="$(xdg-mime query default "$type")"
    echo "$statement: $type, opened by $handler"
    [ "$handler" = "$app.desktop" ] || { echo "$statement does not open with Kestrava"; exit 1; }
done

# --- Statement launchers -------------------------------------------------------------------------
# The desktop entry as each launcher reads it: xdg-open with a display but no desktop environment
# (it reads Exec by itself and takes quotes literally), gio and mimeopen. A stand-in for kestrava,
# first on the PATH, notes what it was started with. The per-user entry the program writes is
# opened the same way by tests/exchange/ui/StatementLaunchersTest.cpp.
standin="$home/standin"
mkdir -p "$standin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/started.txt"\n' "$home" >"$standin/kestrava"
chmod +x "$standin/kestrava"
for launcher in "xdg-open" "gio open" "mimeopen -n"; do
    rm -f "$home/started.txt"
    # shellcheck disable=SC2086 # the launcher's words are meant to split
    env -u XDG_CURRENT_DESKTOP -u XDG_SESSION_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
        -u GNOME_DESKTOP_SESSION_ID -u WAYLAND_DISPLAY DISPLAY=:77 PATH="$standin:$PATH" \
        $launcher "$home/statement.ofx" </dev/null >"$home/launcher.txt" 2>&1 || true
    for _ in $(seq 100); do [ -s "$home/started.txt" ] && break; sleep 0.1; done
    if [ "$(cat "$home/started.txt" 2>/dev/null)" != "$(printf -- '-X\n%s' "$home/statement.ofx")" ]; then
        cat "$home/launcher.txt"
        echo "$launcher did not start kestrava -X with the statement"
        exit 1
    fi
    echo "$launcher: kestrava -X statement.ofx"
done
# --- end of the statement launchers ---------------------------------------------------------------

# The installed program starts on its demo household and quits cleanly by itself.
unset QT_QPA_PLATFORM
timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" kestrava --quit-after 5 2>"$home/stderr.txt" \
    || { cat "$home/stderr.txt"; echo "the installed program did not start and quit cleanly"; exit 1; }
[ -s "$XDG_DATA_HOME/Veltrane/Kestrava/Demo.trn" ] || { echo "the demo database was not made"; exit 1; }
echo "package test passed"
