#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from a configured build folder, checked by
# lintian and against the files of cmake --install, installed with apt, its desktop entry, statement
# types, icons, metadata and manual pages checked, the installed program started under Xvfb and left
# to quit on its own, then the package purged and nothing of it left behind.
# Usage: scripts/package-test.sh BUILD_DIR (run as root or with sudo; test.sh runs it); KESTRAVA_JOBS
# limits the parallel build (all cores by default).
set -euo pipefail
build="$(cd "${1:?usage: package-test.sh BUILD_DIR}" && pwd)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

cmake --build "$build" --parallel "${KESTRAVA_JOBS:-$(nproc)}" --target kestrava kestrava-cli kestrava-cli-manual kestrava-icon-files \
    kestrava-mime-file kestrava-compressed-docs
rm -f "$build"/kestrava_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/kestrava_*.deb)"
echo "package: $deb"
contents="$(dpkg-deb -c "$deb")"
for page in kestrava kestrava-cli; do
    grep -q "/usr/share/man/man1/$page.1.gz$" <<<"$contents" || { echo "no manual page of $page in the package"; exit 1; }
done
grep -q '/usr/share/bash-completion/completions/kestrava-cli$' <<<"$contents" \
    || { echo "no bash completion in the package"; exit 1; }

# Debian's own checker passes the package: no error and no warning (its information tags, such as
# the hardening flags of a plain CMake build, are left to a distribution's build).
lintian --fail-on error,warning --no-tag-display-limit "$deb" 2>/dev/null \
    || { echo "lintian finds errors or warnings in the package"; exit 1; }
version="$(dpkg-deb -f "$deb" Version)"

# cmake --install puts in place exactly the files of the package.
lists="$(mktemp -d)"
trap 'rm -rf "$lists"' EXIT
staged="$lists/staged"
DESTDIR="$staged" cmake --install "$build" --prefix /usr >/dev/null
unpacked="$lists/unpacked"
dpkg-deb -x "$deb" "$unpacked"
(cd "$staged" && find . ! -type d | sed 's|^\.||' | sort) >"$lists/install.txt"
(cd "$unpacked" && find . ! -type d | sed 's|^\.||' | sort) >"$lists/deb.txt"
diff -u "$lists/install.txt" "$lists/deb.txt" \
    || { echo "cmake --install (-) and the package (+) install different files"; exit 1; }
# What cmake --install records is all it installed, so removing those files takes everything away.
(cat "$build/install_manifest.txt"; echo) | sed '/^$/d' | sort >"$lists/manifest.txt"
diff -u "$lists/install.txt" "$lists/manifest.txt" \
    || { echo "install_manifest.txt (+) lists other files than cmake --install put in place (-)"; exit 1; }
while read -r path; do rm "$staged$path"; done <"$lists/manifest.txt"
[ -z "$(find "$staged" ! -type d)" ] || { echo "left behind after removing the installed files"; exit 1; }

$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
home="$(mktemp -d)"
cleanup() {
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kestrava >/dev/null 2>&1 || true
    rm -rf "$home" "$lists"
}
trap cleanup EXIT
dpkg-query -L kestrava | while read -r path; do [ -d "$path" ] || echo "$path"; done | sort >"$lists/installed.txt"
diff -u "$lists/deb.txt" "$lists/installed.txt" \
    || { echo "dpkg lists other files (+) than the package holds (-)"; exit 1; }

app=com.veltrane.Kestrava
for file in /usr/bin/kestrava /usr/bin/kestrava-cli /usr/share/applications/$app.desktop \
    /usr/share/metainfo/$app.metainfo.xml /usr/share/icons/hicolor/scalable/apps/$app.svg \
    /usr/share/icons/hicolor/48x48/apps/$app.png /usr/share/icons/hicolor/256x256/apps/$app.png \
    /usr/share/mime/packages/kestrava-statements.xml; do
    [ -s "$file" ] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate /usr/share/applications/$app.desktop
appstreamcli validate --no-net --pedantic /usr/share/metainfo/$app.metainfo.xml
kestrava-cli --version
# Help and version need no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM kestrava --version | grep -qx "kestrava $version" \
    || { echo "kestrava --version does not answer without a display"; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM kestrava --help | grep -q -- '-X FILE' \
    || { echo "kestrava --help does not answer without a display"; exit 1; }
for page in kestrava kestrava-cli; do
    man -w "$page" | grep -q "/usr/share/man/man1/$page.1.gz" || { echo "man $page finds no page"; exit 1; }
done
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

# Removing the package leaves none of its files behind, and the system's caches forget it.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kestrava >/dev/null
while read -r path; do
    [ ! -e "$path" ] && [ ! -L "$path" ] || { echo "left behind after removal: $path"; exit 1; }
done <"$lists/installed.txt"
[ ! -e /usr/share/doc/kestrava ] || { echo "left behind after removal: /usr/share/doc/kestrava"; exit 1; }
! grep -q "$app.desktop" /usr/share/applications/mimeinfo.cache \
    || { echo "the desktop's MIME cache still names Kestrava after removal"; exit 1; }
echo "package test passed"
